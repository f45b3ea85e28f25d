#!/usr/bin/env bash
# Installs what building, running and testing Tallisk needs on Debian 12, as root.
# Asks apt only for what is missing, so a second run takes a moment.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
  fonts-wine fonts-dejavu-core fonts-crosextra-carlito librsvg2-bin
  xvfb xauth xdotool xclip imagemagick x11-utils openbox xfwm4 libxcb1-dev libx11-dev
  qt6-gtk-platformtheme weston xwayland qt6-wayland dbus-daemon
  desktop-file-utils appstream dpkg-dev file lintian man-db xdg-utils
  dbus dbus-x11 at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libxdamage-dev libxtst-dev
  ibus ibus-hangul libglib2.0-bin  # the input method test (Qt's ibus plug-in is in libqt6gui6)
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
