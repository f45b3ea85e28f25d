#!/usr/bin/env bash
# Installs, as root, what building, running and testing needs on Debian 12 or 13; with --fuzz,
# also clang and libFuzzer. Asks apt only for what is missing.
set -euo pipefail

fuzz=no
case "${1:-}" in
  "") ;;
  --fuzz) fuzz=yes ;;
  *) echo "usage: $0 [--fuzz]" >&2; exit 2 ;;
esac

packages=(
  cmake ninja-build g++
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  fonts-wine fonts-dejavu-core fonts-crosextra-carlito librsvg2-bin
  xvfb xauth xdotool xclip imagemagick x11-utils openbox xfwm4 libxcb1-dev libx11-dev
  qt6-gtk-platformtheme weston xwayland qt6-wayland dbus-daemon
  desktop-file-utils appstream dpkg-dev file lintian man-db xdg-utils
  dbus dbus-x11 at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libxdamage-dev libxtst-dev
  ibus ibus-hangul libglib2.0-bin  # the input method test (Qt's ibus plug-in is in libqt6gui6)
  x11-xkb-utils locales  # keyboard layouts (setxkbmap) and locales made for the tests alone
  qt6-translations-l10n  # Qt's own texts in the desktop's language
  qt6-base-private-dev  # Qt's window-system interface, to match a held key's shortcuts
  libxkbcommon-x11-dev  # the X server's layout groups, for a key's letter in the Latin group
  libglib2.0-dev gsettings-desktop-schemas  # GNOME's light or dark setting, through GSettings
  python3-dbus  # the fake desktop portal of the colour scheme test
  libwayland-dev  # whether the Wayland compositor draws the window frames
  plasma-wayland-protocols  # KWin's fake-input protocol, for the test tool that types under KWin
  valgrind  # the start-up benchmark's instruction counts (callgrind)
)
# Desktops the end-to-end tests run in (Debian 12's): KWin with Breeze, spectacle and
# wl-clipboard; GNOME Shell with its settings daemon and the GTK desktop portal.
desktop_sessions=(kwin-wayland kwin-style-breeze kde-spectacle wl-clipboard
  gnome-shell gnome-settings-daemon xdg-desktop-portal xdg-desktop-portal-gtk)

# Per release: pkg-config (pkgconf on Debian 13) and the clang runtime matching its clang.
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case "$release" in
  bookworm) packages+=(pkg-config "${desktop_sessions[@]}") clang_runtime=libclang-rt-14-dev ;;
  trixie) packages+=(pkgconf) clang_runtime=libclang-rt-19-dev ;;
  *)
    echo "setup-debian: Debian 12 (bookworm) and 13 (trixie) are supported, not '$release';" \
      "going on as for trixie" >&2
    packages+=(pkgconf) clang_runtime=libclang-rt-19-dev
    ;;
esac
if [ "$fuzz" = yes ]; then
  packages+=(clang "$clang_runtime")
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another apt or dpkg run to finish rather than failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
