#!/usr/bin/env bash
# Screenshots of the main window under an X server of its own, as a user sees it.
#   tools/screenshot.sh OUTPUT.png [normal|scaled|dark] [PATH_TO_TALLISK]
# normal: 96 dpi, light, 0.1 + 0.2 worked (the README's picture);
# scaled: QT_SCALE_FACTOR=2;
# dark:   Adwaita dark through Qt's GTK platform theme.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
output=$1
look=${2:-normal}
program=${3:-$here/build/default/app/tallisk}

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" &
xvfb_pid=$!
read -r display_number <"$work/display"
export DISPLAY=":$display_number"

case "$look" in
  normal) QT_QPA_PLATFORM=xcb "$program" & ;;
  scaled) QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$program" & ;;
  dark) QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark "$program" & ;;
  *) echo "unknown look: $look" >&2; exit 2 ;;
esac
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tallisk$' | head -n 1)
if [ "$look" = normal ]; then
  # A sum that binary floating point gets wrong.
  xdotool windowfocus --sync "$window"
  xdotool type --delay 40 0.1
  xdotool key --delay 40 alt+e
  xdotool type --delay 40 0.2
  xdotool key --delay 40 alt+a
fi
sleep 0.5  # let the last paint land
import -window "$window" "$output"
if [ "$look" = dark ]; then
  # Without Qt's GTK platform theme the look silently stays light.
  level=$(convert "$output" -colorspace Gray -format '%[fx:mean]' info:)
  if ! awk -v b="$level" 'BEGIN { exit !(b < 0.4) }'; then
    echo "the picture is not dark (mean brightness $level): is qt6-gtk-platformtheme installed?" >&2
    rm -f "$output"
    exit 1
  fi
fi
echo "wrote $output"
