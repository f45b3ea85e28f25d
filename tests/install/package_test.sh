#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what lands there, validates the launcher
# entry and the AppStream metadata, then builds the Debian package and checks its contents, its
# dependencies, its hardening and what lintian says of it.
# Usage: package_test.sh BUILD_DIR (absolute or relative to the current folder)
set -uo pipefail
if [ $# -ne 1 ] || [ ! -f "$1/CPackConfig.cmake" ]; then
  echo "usage: $0 BUILD_DIR (a configured build folder)" >&2
  exit 2
fi
build=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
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
# The icon theme's sizes, as the build was told them.
sizes=$(sed -n 's/^TALLISK_ICON_SIZES:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' ' ')
check "the build names its icon sizes" test -n "$sizes"
stage=$work/stage
# Staged under DESTDIR, so that the test never writes to the machine's own /usr.
check "cmake --install" env DESTDIR="$stage" cmake --install "$build" --prefix /usr

for file in \
  usr/bin/tallisk \
  "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/scalable/apps/$id.svg" \
  usr/share/man/man1/tallisk.1.gz \
  usr/share/doc/tallisk/changelog.gz \
  usr/share/doc/tallisk/copyright; do
  check "installs $file" test -s "$stage/$file"
done
check "the program is executable" test -x "$stage/usr/bin/tallisk"
for size in $sizes; do
  check "the ${size}x$size icon is a $size x $size PNG" bash -c \
    "file '$stage/usr/share/icons/hicolor/${size}x$size/apps/$id.png' | grep -q 'PNG image data, $size x $size,'"
done

entry=$stage/usr/share/applications/$id.desktop
metainfo=$stage/usr/share/metainfo/$id.metainfo.xml
check "desktop-file-validate" desktop-file-validate "$entry"
# Errors and warnings fail, read from the report's severities; infos and pedantic hints are
# shown only (the upper-case letter in the fixed id; the developer given both ways, each of
# which one AppStream release or the other does not know).
check "appstreamcli validate --pedantic" bash -c \
  "appstreamcli validate --pedantic --no-net --format yaml '$metainfo' >'$work/appstream' 2>&1
   status=\$?; cat '$work/appstream'
   [ \$status -eq 0 ] && ! grep -Eq '^ *severity: (error|warning)\$' '$work/appstream'"
check "the launcher names the icon, the program and the window class" bash -c \
  "grep -qx 'Icon=$id' '$entry' && grep -qx 'Exec=tallisk' '$entry' &&
   grep -qx 'StartupWMClass=Tallisk' '$entry'"
check "the metadata has a dated 2.5 release and a bug tracker" bash -c \
  "grep -q '<release version=\"2.5\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"' '$metainfo' &&
   grep -q '<url type=\"bugtracker\">https://www.example.com/' '$metainfo'"
check "the manual page formats without warnings" bash -c \
  "out=\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$stage/usr/share/man/man1/tallisk.1.gz' 2>&1 >/dev/null);
   [ -z \"\$out\" ] || { echo \"\$out\"; false; }"
check "the copyright file is machine-readable and names the licence" bash -c \
  "head -n 1 '$stage/usr/share/doc/tallisk/copyright' | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
   grep -qx 'License: Expat' '$stage/usr/share/doc/tallisk/copyright'"
check "the changelog's latest entry is version 2.5" bash -c \
  "zcat '$stage/usr/share/doc/tallisk/changelog.gz' | head -n 1 | grep -q '^tallisk (2.5) '"

# Debian's hardening: relocations read-only and bound at start-up, fortified functions and the
# stack protector in use.
binary=$stage/usr/bin/tallisk
check "the program is linked with RELRO and BIND_NOW" bash -c \
  "readelf -lW '$binary' | grep -q GNU_RELRO && readelf -dW '$binary' | grep -Eq 'BIND_NOW|FLAGS_1.*NOW'"
check "the program calls fortified functions and the stack protector" bash -c \
  "readelf -sW --dyn-syms '$binary' | grep -q '__[a-z]*_chk@' && readelf -sW --dyn-syms '$binary' | grep -q '__stack_chk_fail@'"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1)
deb=$(ls "$work"/tallisk_*.deb 2>/dev/null | head -n 1)
check "cpack builds a .deb" test -n "$deb"
if [ -z "$deb" ]; then sed 's/^/    /' "$work/cpack.log"; fi
if [ -n "$deb" ]; then
  dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
  for file in ./usr/bin/tallisk "./usr/share/applications/$id.desktop" \
    "./usr/share/metainfo/$id.metainfo.xml" "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    ./usr/share/man/man1/tallisk.1.gz ./usr/share/doc/tallisk/changelog.gz \
    ./usr/share/doc/tallisk/copyright; do
    check "the package holds $file" grep -qx "$file" "$work/contents"
  done
  for size in $sizes; do
    check "the package holds the ${size}x$size icon" \
      grep -qx "./usr/share/icons/hicolor/${size}x$size/apps/$id.png" "$work/contents"
  done
  check "the package version is 2.5" bash -c "dpkg-deb -f '$deb' Version | grep -qx '2.5.*'"
  # shlibdeps computes these from the linked libraries; nobody lists them by hand.
  check "its dependencies include Qt's widgets library" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6'"
  check "its dependencies include the C++ runtime" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libstdc++6'"
  check "it depends on Wine's fonts, for Tahoma" bash -c "dpkg-deb -f '$deb' Depends | grep -Eq '(^|, )fonts-wine(,|$| )'"
  check "it recommends the fallback faces" bash -c \
    "dpkg-deb -f '$deb' Recommends | grep -q fonts-crosextra-carlito && dpkg-deb -f '$deb' Recommends | grep -q fonts-dejavu-core"
  # The packages that provide what the program runs for its links, Qt's Wayland platform
  # plug-in and Qt's own texts in German, as this machine's package database names them.
  opener_package=$(dpkg -S "$(command -v xdg-open)" 2>/dev/null | cut -d: -f1)
  wayland_package=$(dpkg -S /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so 2>/dev/null | cut -d: -f1)
  check "xdg-open's package ($opener_package) is recommended" bash -c \
    "[ -n '$opener_package' ] && dpkg-deb -f '$deb' Recommends | tr -d ' ' | tr ',' '\\n' | grep -qx '$opener_package'"
  check "the Wayland plug-in's package ($wayland_package) is recommended" bash -c \
    "[ -n '$wayland_package' ] && dpkg-deb -f '$deb' Recommends | tr -d ' ' | tr ',' '\\n' | grep -qx '$wayland_package'"
  translations_package=$(dpkg -S /usr/share/qt6/translations/qtbase_de.qm 2>/dev/null | cut -d: -f1)
  check "Qt's translations' package ($translations_package) is recommended" bash -c \
    "[ -n '$translations_package' ] && dpkg-deb -f '$deb' Recommends | tr -d ' ' | tr ',' '\\n' | grep -qx '$translations_package'"
  check "it has a long description" bash -c "dpkg-deb -f '$deb' Description | sed -n '2,\$p' | grep -q 'exact in decimals'"
  check "its homepage is the metadata's" bash -c \
    "homepage=\$(dpkg-deb -f '$deb' Homepage); [ -n \"\$homepage\" ] && grep -qF \"<url type=\\\"homepage\\\">\$homepage</url>\" '$metainfo'"

  # lintian, once: no error, no warning, and none of the hardening notes, which it reports at
  # the info level. Its whole report is printed for the record.
  lintian --display-info --pedantic "$deb" >"$work/lintian" 2>&1
  echo "lintian says:"; grep -v 'running with root privileges' "$work/lintian" | sed 's/^/    /'
  check "lintian reports no error or warning" bash -c "! grep -E '^[EW]: ' '$work/lintian'"
  check "lintian reports no hardening note" bash -c "! grep -E '^.: tallisk: hardening-' '$work/lintian'"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
