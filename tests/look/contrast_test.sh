#!/usr/bin/env bash
# Screenshots of both windows on an X server of the test's own, in the default light look, in
# GTK's Adwaita dark through Qt's gtk3 platform theme, and in the program's own dark palette
# for a desktop that prefers dark under a light theme, and the contrast of their texts measured
# on the pictures.
# Usage: contrast_test.sh PATH_TO_TALLISK PATH_TO_SCREENSHOT_CONTRAST MAIN_FORM_UI ABOUT_FORM_UI
set -uo pipefail

program=$1
analyser=$2
main_form=$3
about_form=$4
failures=0
xvfb_pid=
app_pid=
work=$(mktemp -d)

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  # CONTRAST_PICTURES=FOLDER keeps the screenshots for a look at them.
  [ -n "${CONTRAST_PICTURES:-}" ] && cp "$work"/*.png "$CONTRAST_PICTURES"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { failures=$((failures + 1)); echo "FAIL $*"; }

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" &
xvfb_pid=$!
read -r display_number <"$work/display"
export DISPLAY=":$display_number"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME XDG_CURRENT_DESKTOP
# No look comes from the user's own settings or from a desktop portal on the user's session
# bus, which would answer with the user's preference.
export XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$XDG_CONFIG_HOME"

keys() { xdotool key --delay 30 "$@"; sleep 0.3; }

# Mean brightness of a picture, 0 (black) to 1 (white).
brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }

shoot() {  # shoot LOOK ENVIRONMENT...: both windows of one run of the program
  local look=$1
  shift
  env "$@" QT_QPA_PLATFORM=xcb "$program" &
  app_pid=$!
  local main_window
  main_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tallisk$' | head -n 1)
  if [ -z "$main_window" ]; then fail "$look: the main window did not appear"; return; fi
  xdotool windowfocus --sync "$main_window"
  # Text in all three fields, every button enabled; End leaves the result unselected, so that
  # each field shows its text on the field's own background.
  xdotool type --delay 30 7
  keys alt+e
  xdotool type --delay 30 2
  keys alt+a
  keys End
  import -window "$main_window" "$work/$look-main.png"

  keys alt+b
  local about
  about=$(timeout 10 xdotool search --sync --onlyvisible --name '^About$' | head -n 1)
  if [ -z "$about" ]; then fail "$look: the About window did not appear"; return; fi
  sleep 0.3
  import -window "$about" "$work/$look-about.png"

  kill "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
}

measure() {  # measure LOOK
  local look=$1 window form
  for window in main about; do
    if [ "$window" = main ]; then form=$main_form; else form=$about_form; fi
    [ -f "$work/$look-$window.png" ] || continue
    echo "== $look, $window window"
    "$analyser" "$work/$look-$window.png" "$form" || fail "$look: $window window"
  done
}

shoot light
shoot dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
# In a GNOME session, GNOME's setting says prefer-dark (read from a key file, as GSettings does
# without dconf) and no portal answers: there is no session bus. Qt's gtk3 theme, where
# installed, gives a light palette.
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf "[org/gnome/desktop/interface]\ncolor-scheme='prefer-dark'\n" \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
shoot prefers-dark XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile

# A dark look that did not load would leave the pictures light and prove nothing.
for look in dark prefers-dark; do
  [ -f "$work/$look-main.png" ] || continue
  level=$(brightness "$work/$look-main.png")
  echo "brightness of the $look main window: $level"
  awk -v b="$level" 'BEGIN { exit !(b < 0.4) }' || fail "the $look look did not load: brightness $level"
done
if [ -f "$work/light-main.png" ]; then
  level=$(brightness "$work/light-main.png")
  awk -v b="$level" 'BEGIN { exit !(b > 0.6) }' || fail "the light look is not light: brightness $level"
fi

for look in light dark prefers-dark; do measure "$look"; done

echo "$failures failed"
[ "$failures" -eq 0 ]
