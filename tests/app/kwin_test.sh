#!/usr/bin/env bash
# The built program in a KDE Plasma session as KWin runs it: a headless kwin_wayland of the
# test's own (virtual output of 1024 x 768, with XWayland), a D-Bus session, home and runtime
# folders of its own, and the environment Plasma's session start gives every program. The
# program picks its window system itself; the test says which it took.
#   - Every run leaves stderr empty.
#   - KWin's own view of the window, read by a KWin script: the desktop entry, the caption, no
#     resizing or maximising, and the window with its frame centred on the screen.
#   - 12 + 3 typed through KWin's own input path (kwin_keys) gives 15, copied to the clipboard
#     and read back with wl-paste.
#   - KDE's Breeze Dark colours in kdeglobals make the window dark; without them it is light.
#   - Under Hebrew, Russian and Arabic layouts beside US, access keys act on the physical keys.
#   - With the output at scale 2, 1.5 and 1.25 the "Final result" caption on a screenshot is
#     sharp: drawn at the screen's resolution, not drawn at 1x and blown up by KWin.
# Usage: kwin_test.sh PATH_TO_TALLISK PATH_TO_KWIN_KEYS
set -uo pipefail

program=$1
kwin_keys=$2
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v kwin_wayland >/dev/null; then
  echo "SKIP kwin_wayland is not installed (Debian package kwin-wayland)"
  exit 77
fi

. "$here/../support/x_session.sh"
work=$(mktemp -d)
kwin_pid=

stop_kwin() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  app_pid=
  # KWin ends its XWayland with itself.
  [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
  kwin_pid=
}
cleanup() {
  stop_kwin
  stop_session
  # KWIN_PICTURES=FOLDER keeps the screenshots for a look at them.
  [ -n "${KWIN_PICTURES:-}" ] && cp "$work"/*.png "$KWIN_PICTURES"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Debian's kwin_wayland carries a file capability (cap_sys_resource) that a container may
# refuse to execute; a copy has none and runs the same.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
plasma_version=$("$work/kwin_wayland" --version 2>/dev/null |
  sed -n 's/^kwin[_a-z]* \([0-9]*\)\..*/\1/p')

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
  XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME/applications" \
  "$XDG_DATA_HOME/icons/hicolor/scalable/apps"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# What Plasma's session start sets for every program of the session.
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true \
  KDE_SESSION_VERSION=${plasma_version:-5}
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
  QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI WAYLAND_DEBUG \
  AT_SPI_BUS_ADDRESS

# The program installed as its package installs it: KWin finds a Wayland window's entry and
# icon by the app id.
cp "$here/../../data/com.example.Tallisk.desktop" "$XDG_DATA_HOME/applications/"
cp "$here/../../data/icons/com.example.Tallisk.svg" "$XDG_DATA_HOME/icons/hicolor/scalable/apps/"
# KWin offers its fake-input protocol only to a program whose entry asks for it, found by the
# program's path.
cat >"$XDG_DATA_HOME/applications/tallisk-test-keys.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Tallisk test keys
Exec=$(realpath "$kwin_keys")
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
EOF

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
helper_pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
if ! wait_for 10 test -S "$work/bus"; then echo "FAIL the D-Bus session did not start"; exit 1; fi

session=0
start_kwin() {  # start_kwin SCALE: a new KWin session; sets kwin_log, socket and x_display
  session=$((session + 1))
  socket=tallisk-kwin-$$-$session
  kwin_log=$work/kwin-$session.log
  local environment=$work/session-$session.env
  # KWin starts its command line arguments once Wayland and XWayland are up, in the session's
  # environment: the command writes it down. A KWin script's console.log goes to KWin's output.
  QT_LOGGING_RULES=js.debug=true "$work/kwin_wayland" --virtual --xwayland --width 1024 \
    --height 768 --scale "$1" --socket "$socket" \
    "sh -c 'env >$environment.part && mv $environment.part $environment'" >"$kwin_log" 2>&1 &
  kwin_pid=$!
  if ! wait_for 30 test -s "$environment"; then
    echo "FAIL KWin did not start its session at scale $1:"; cat "$kwin_log"; exit 1
  fi
  x_display=$(sed -n 's/^DISPLAY=//p' "$environment")
}

# KWin's view of the program's windows, one "NAME VALUE" line per property.
window_report() {
  local before
  before=$(wc -l <"$kwin_log")
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$here/kwin_window_report.js" \
    string:tallisk-window-report >/dev/null &&
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
      org.kde.kwin.Scripting.start >/dev/null &&
    wait_for 10 bash -c "tail -n +$((before + 1)) '$kwin_log' | grep -q tallisk-window-report-end"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.unloadScript string:tallisk-window-report >/dev/null
  tail -n +$((before + 1)) "$kwin_log" | sed -n "s/.*tallisk-window $app_pid //p"
}
property() { sed -n "s/^$1 //p" <<<"$report"; }
window_shown() {
  report=$(window_report)
  [ -n "$(property caption)" ]
}

launch() {  # launch NAME: the program started from the session; sets report
  app_err=$work/$1.err
  DISPLAY=$x_display WAYLAND_DISPLAY=$socket "$program" 2>"$app_err" &
  app_pid=$!
  local deadline=$((SECONDS + 20))
  until window_shown; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "FAIL $1: KWin shows no window of the program; its stderr:"; cat "$app_err"; exit 1
    fi
    sleep 0.2
  done
  echo "INFO $1: $(property window_system) window, resource class $(property resource_class)," \
    "frame $(property frame), minimizable $(property minimizable)," \
    "closeable $(property closeable), active $(property active), icon $(property icon)"
  # Time to draw its first picture at the output's scale.
  sleep 0.5
}

end_run() {  # end_run NAME: ends the program as the session would, then reads its stderr
  kill "$app_pid"
  wait_for 10 bash -c "! kill -0 $app_pid 2>/dev/null" || kill -KILL "$app_pid"
  wait "$app_pid"
  app_pid=
  check "$1: nothing on stderr" "" "$(cat "$app_err")"
}

press() { WAYLAND_DISPLAY=$socket "$kwin_keys" "$@"; sleep 0.3; }

shoot() {  # shoot FILE SCALE: the whole screen at the output's resolution, through KWin
  WAYLAND_DISPLAY=$socket DISPLAY=$x_display timeout 30 spectacle -b -n -f -o "$1" \
    >>"$work/spectacle.log" 2>&1
  [ -s "$1" ] || { echo "FAIL no screenshot from spectacle:"; cat "$work/spectacle.log"; exit 1; }
  # KWin gave the output the scale asked for: 1024 x 768 of the window's pixels, each SCALE wide.
  local expected actual
  expected=$(awk -v s="$2" 'BEGIN { print 1024 * s "x" 768 * s }')
  actual=$(identify -format '%wx%h' "$1")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL the screen at scale $2 has $actual pixels, not $expected: KWin ignored --scale"
    exit 1
  fi
}

# The client area's top left corner in device pixels at SCALE: the frame's title bar is on top,
# its other borders of one width. The window's size is fixed at 521 x 417.
client_origin() {  # client_origin SCALE
  awk -v s="$1" '{ border = ($3 - 521) / 2; x = $1 + border; y = $2 + $4 - 417 - border
                   printf "%d %d\n", x * s + 0.5, y * s + 0.5 }' <<<"$(property frame)"
}

brightness() {  # brightness FILE X Y: the mean of the client area, 0 black to 1 white
  convert "$1" -crop "521x417+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:
}

start_kwin 1
launch "scale 1"
case $(property window_system) in
  x11) echo "INFO the program runs under KWin as an X11 client, through XWayland" ;;
  *) echo "INFO the program runs under KWin as a Wayland client" ;;
esac
check "KWin knows the window by its desktop entry" com.example.Tallisk "$(property desktop_file)"
check "KWin shows the caption Tallisk" Tallisk "$(property caption)"
check "KWin offers no resizing" false "$(property resizable)"
check "KWin offers no maximising" false "$(property maximizable)"
read -r frame_x frame_y frame_width frame_height <<<"$(property frame)"
check "the window with its frame stands centred on the 1024 x 768 screen (twice the offset)" \
  "0 0" "$(awk -v x="$frame_x" -v y="$frame_y" -v w="$frame_width" -v h="$frame_height" \
    'function off(d) { return (d <= 1 && d >= -1) ? 0 : d }
     BEGIN { print off(2 * x + w - 1024), off(2 * y + h - 768) }')"

# Typed as on a keyboard: A, Alt+E to B, Add by its access key; the result is then focused with
# all of it selected, and Ctrl+C copies it.
press 1 2
press alt+e
press 3
press alt+a
press ctrl+c
check "12 + 3 typed through KWin gives 15 on the clipboard" 15 \
  "$(WAYLAND_DISPLAY=$socket timeout 5 wl-paste --no-newline 2>/dev/null)"
shoot "$work/scale-1.png" 1
read -r reference_x reference_y <<<"$(client_origin 1)"
end_run "scale 1"

# The desktop's colours, light by default, Breeze Dark as KDE's colour settings write it.
light_or_dark() {  # light_or_dark FILE X Y
  awk '{ print ($1 > 0.6 ? "light" : $1 < 0.35 ? "dark" : "neither (" $1 ")") }' \
    <<<"$(brightness "$@")"
}
check "KDE's default colours: the window is light" light \
  "$(light_or_dark "$work/scale-1.png" "$reference_x" "$reference_y")"
breeze_dark=/usr/share/color-schemes/BreezeDark.colors
if [ ! -f "$breeze_dark" ]; then
  check "KDE's Breeze Dark colour scheme is installed (package kde-style-breeze)" yes no
else
  cp "$breeze_dark" "$XDG_CONFIG_HOME/kdeglobals"
  launch "Breeze Dark"
  shoot "$work/dark.png" 1
  read -r x y <<<"$(client_origin 1)"
  check "KDE's Breeze Dark colours: the window is dark" dark \
    "$(light_or_dark "$work/dark.png" "$x" "$y")"
  end_run "Breeze Dark"
  rm "$XDG_CONFIG_HOME/kdeglobals"
fi

# Access keys act on the physical keys under the layouts KDE users type on, beside US: Hebrew,
# whose W key types an apostrophe, and Russian. 3 into A, 12 into B, Swap and Subtract by their
# access keys give 9; a swap that did not happen gives -9.
for layouts in il,us ru,us; do
  stop_kwin
  printf '[Layout]\nLayoutList=%s\nUse=true\n' "$layouts" >"$XDG_CONFIG_HOME/kxkbrc"
  start_kwin 1
  launch "layouts $layouts"
  press 3
  press alt+e
  press 1 2
  press alt+w
  press alt+s
  press ctrl+c
  check "layouts $layouts: Swap and Subtract by their physical keys give 9" 9 \
    "$(WAYLAND_DISPLAY=$socket timeout 5 wl-paste --no-newline 2>/dev/null)"
  end_run "layouts $layouts"
  rm "$XDG_CONFIG_HOME/kxkbrc"
done

# Arabic beside US: the B key types lam-alef, which Qt composes into two letters; Alt+B opens
# About all the same and types nothing. Escape then closes About (on the main window it would
# clear both fields), and 12 + 3 gives 15; lam-alef typed into A would leave no sum.
printf '[Layout]\nLayoutList=ara,us\nUse=true\n' >"$XDG_CONFIG_HOME/kxkbrc"
stop_kwin
start_kwin 1
launch "layouts ara,us"
press 1 2
press alt+b
press escape
press alt+e
press 3
press alt+a
press ctrl+c
check "layouts ara,us: Alt+B opens About and types nothing" 15 \
  "$(WAYLAND_DISPLAY=$socket timeout 5 wl-paste --no-newline 2>/dev/null)"
end_run "layouts ara,us"
rm "$XDG_CONFIG_HOME/kxkbrc"

# The "Final result" caption, in the window's own pixels.
caption="8 288 92 15"
for scale in 2 1.5 1.25; do
  stop_kwin
  start_kwin "$scale"
  launch "scale $scale"
  shoot "$work/scale-$scale.png" "$scale"
  read -r x y <<<"$(client_origin "$scale")"
  # shellcheck disable=SC2086  # the caption's four numbers
  { read -r verdict; read -r measures; } < <(/usr/bin/python3 "$here/caption_sharpness.py" \
    "$work/scale-$scale.png" "$scale" "$x" "$y" "$work/scale-1.png" "$reference_x" "$reference_y" \
    $caption)
  echo "INFO scale $scale: $measures"
  check "scale $scale: the caption Final result is sharp ($(property window_system) window)" \
    sharp "$verdict"
  end_run "scale $scale"
done

finish
