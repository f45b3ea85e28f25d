#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what lands there, validates the launcher
# entry and the AppStream metadata, then builds the Debian package and checks its contents and
# its computed dependencies. Usage: package_test.sh BUILD_DIR
set -uo pipefail
build=$1
failures=0
passes=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@" >"$work/out" 2>&1; then
    passes=$((passes + 1)); echo "PASS $name"
  else
    failures=$((failures + 1)); echo "FAIL $name"; sed 's/^/    /' "$work/out"
  fi
}

id=com.example.Tallisk
stage=$work/stage
# Staged under DESTDIR, so that the test never writes to the machine's own /usr.
check "cmake --install" env DESTDIR="$stage" cmake --install "$build" --prefix /usr

for file in \
  usr/bin/tallisk \
  "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/32x32/apps/$id.png" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  check "installs $file" test -s "$stage/$file"
done
check "the program is executable" test -x "$stage/usr/bin/tallisk"
check "the 32x32 icon is a 32x32 PNG" bash -c "file '$stage/usr/share/icons/hicolor/32x32/apps/$id.png' | grep -q 'PNG image data, 32 x 32'"
check "desktop-file-validate" desktop-file-validate "$stage/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml"
check "the launcher names the icon and the program" bash -c \
  "grep -qx 'Icon=$id' '$stage/usr/share/applications/$id.desktop' && grep -qx 'Exec=tallisk' '$stage/usr/share/applications/$id.desktop'"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1)
deb=$(ls "$work"/tallisk_*.deb 2>/dev/null | head -n 1)
check "cpack builds a .deb" test -n "$deb"
if [ -n "$deb" ]; then
  dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
  for file in ./usr/bin/tallisk "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
    check "the package holds $file" grep -qx "$file" "$work/contents"
  done
  check "the package version is 2.5" bash -c "dpkg-deb -f '$deb' Version | grep -qx '2.5.*'"
  # shlibdeps computes these from the linked libraries; nobody lists them by hand.
  check "its dependencies include Qt's widgets library" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6'"
  check "its dependencies include the C++ runtime" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libstdc++6'"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
