#!/usr/bin/env bash
# The built program under a real window manager on an X server of its own: where the windows
# are placed, what the About window asks of its title bar, and whether failure boxes are wide
# enough for their titles. Usage: window_manager_test.sh PATH_TO_TALLISK openbox|xfwm4
set -uo pipefail

program=$1
window_manager=$2
. "$(dirname "$0")/../support/x_session.sh"

start_x_server
case "$window_manager" in
  openbox)
    openbox --sm-disable >/dev/null 2>&1 &
    helper_pids+=($!)
    # Openbox's default title font (its rc.xml); Openbox never lets a window take away its
    # minimise or close buttons, only the maximise button of a window of fixed size.
    title_font_points=8
    refused_actions="MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"
    ;;
  xfwm4)
    xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 &
    helper_pids+=($!)
    title_font_points=9  # Xfce's default "Sans Bold 9"
    refused_actions="MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"
    ;;
  *) echo "unknown window manager $window_manager"; exit 2 ;;
esac
# The window manager is running once it has announced itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

start_program "$program"

# left, right, top, bottom of the frame the window manager put around a window.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' '; }
client_geometry() {  # x y width height of the client area on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                           /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# The whole window, frame included, stands in the middle of the 1024 x 768 screen, give or
# take the pixel that halving an odd size leaves over.
check_centred() {  # check_centred NAME WINDOW
  local extents left right top bottom x y w h dx dy
  extents=$(frame_extents "$2")
  IFS=, read -r left right top bottom <<<"$extents"
  read -r x y w h <<<"$(client_geometry "$2")"
  check "$1 has a frame from the window manager" "yes" "$([ "${top:-0}" -gt 0 ] && echo yes || echo no)"
  dx=$(( (x - left) * 2 + left + w + right - 1024 ))
  dy=$(( (y - top) * 2 + top + h + bottom - 768 ))
  check "$1 is centred with its frame (twice the offset: $dx, $dy)" "yes" \
    "$([ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] && echo yes || echo no)"
}

check_centred "the main window" "$main_window"

# The desktop entry each window belongs to, as KWin and GNOME Shell read it from an X11 window.
check_desktop_entry() {  # check_desktop_entry NAME WINDOW
  local property
  for property in _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID; do
    check "$1 names its desktop entry in $property" '"com.example.Tallisk"' \
      "$(xprop -id "$2" "$property" | sed -n 's/.*= //p')"
  done
}
check_desktop_entry "the main window" "$main_window"

keys alt+b
about=$(window_named About)
if [ -z "$about" ]; then echo "FAIL the About window did not appear"; exit 1; fi
sleep 0.5
check_centred "the About window" "$about"
check_desktop_entry "the About window" "$about"
# Motif hints: functions and decorations given; move only; border and title only.
check "the About window asks for a title bar alone" "0x3,0x4,0xa,0x0,0x0" \
  "$(xprop -id "$about" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')"
allowed=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
for action in $refused_actions; do
  check "the About window offers no $action" "no" \
    "$(grep -q "_NET_WM_ACTION_$action\b" <<<"$allowed" && echo yes || echo no)"
done
xdotool windowfocus --sync "$about"
keys Escape

# A failure box is wide enough for its whole title in the window manager's title font,
# beside the window icon, three buttons and the margins: about 20 pixels each.
title_width() {  # title_width TEXT: pixels at 96 dots per inch, bold sans
  convert -density 96 -font DejaVu-Sans-Bold -pointsize "$title_font_points" label:"$1" \
    -format '%w' info:
}
check_box_fits() {  # check_box_fits TITLE
  local box width needed
  box=$(window_named "$1")
  if [ -z "$box" ]; then check "a box titled $1 appears" "yes" "no"; return; fi
  read -r _ _ width _ <<<"$(client_geometry "$box")"
  check_desktop_entry "the box titled $1" "$box"
  needed=$(( $(title_width "$1") + 5 * 20 ))
  check "the box titled $1 is wide enough for its title ($width >= $needed px)" "yes" \
    "$([ "$width" -ge "$needed" ] && echo yes || echo no)"
  xdotool windowfocus --sync "$box"
  keys Return
}

xdotool windowfocus --sync "$main_window"
# The cosine of 1E+400 overflows on either side.
keys alt+u
type_text 1E+400
keys alt+e
type_text 1E+400
# Tab from a field: ".", "0" to "9", "- / +", Random, Pi, "=B", Root, "^2", "^3", sin, cos.
keys alt+u
keys $(printf 'Tab %.0s' $(seq 20)) space
check_box_fits "Cosine A"
xdotool windowfocus --sync "$main_window"
keys alt+e
keys $(printf 'Tab %.0s' $(seq 20)) space
check_box_fits "Cosine B"
# 10 ^ 30 fits a double but not a decimal value: the root of that result overflows.
xdotool windowfocus --sync "$main_window"
keys Escape alt+u
type_text 10
keys alt+e
type_text 30
keys alt+p
# Tab from the result: "- / +", "Set as A", "Set as B", "Set as A and B", Root.
keys alt+f Tab Tab Tab Tab Tab space
check_box_fits "Root of the result"

xdotool windowfocus --sync "$main_window"
keys alt+q
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
check "Alt+Q ends the program" "no" "$(kill -0 "$app_pid" 2>/dev/null && echo yes || echo no)"

finish
