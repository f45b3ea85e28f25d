#!/usr/bin/env bash
# Drives the built program on a real X server of its own, as a user would: real key and mouse
# events from xdotool, what the program shows read back through the clipboard and window
# titles. Usage: e2e_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
. "$(dirname "$0")/../support/x_session.sh"
window_shot=$(mktemp --suffix=.png)
runtime_dir=$(mktemp -d)
trap 'stop_session; rm -rf "$window_shot" "$runtime_dir"' EXIT

# Without a display the program says so in one line and ends with status 1, not a core dump.
# Each case: what is set, and a word the line must name.
without_display() {  # without_display WORD ENV...
  local word=$1; shift
  local err status
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$program" 2>&1 >/dev/null)
  status=$?
  check "no display ($*): exit status 1" "1" "$status"
  check "no display ($*): one line on stderr" "1" "$(printf '%s\n' "$err" | wc -l)"
  check "no display ($*): the line names $word" "yes" \
    "$(printf '%s' "$err" | grep -q -- "$word" && echo yes || echo no)"
}
unused_display=99
while [ -e "/tmp/.X11-unix/X$unused_display" ] || [ -e "/tmp/.X$unused_display-lock" ]; do
  unused_display=$((unused_display + 1))
done
without_display "DISPLAY is not set"
without_display "\":$unused_display\"" "DISPLAY=:$unused_display"
without_display "Wayland display" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tallisk-no-such-display \
  XDG_RUNTIME_DIR="$runtime_dir"

# Qt's own options on the command line change nothing: had they been read, the window would
# not appear on this X server (-platform), would be red (-stylesheet), and the click on the 7
# key below would miss it (-reverse mirrors the layout).
red_sheet="$runtime_dir/red.qss"
echo '* { background: #ff0000; }' >"$red_sheet"
start_x_server
start_program "$program" -platform offscreen -reverse -stylesheet "$red_sheet"

# A screenshot of the window as the X server holds it: the fixed client area.
import -window "$main_window" "$window_shot"
check "the window's client area is 521 x 417" "521x417" "$(identify -format '%wx%h' "$window_shot")"
# With no window manager there is no frame: the client area itself is centred.
read -r x y _ <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/{x=$NF}
                                                     /Absolute upper-left Y/{y=$NF} END{print x, y}')"
check "without a window manager the window is centred" "251 175" "$x $y"
check "no style sheet from the command line" "no" \
  "$(convert "$window_shot" -format '%[hex:p{4,4}]' info: | grep -qi '^FF0000' && echo yes || echo no)"

# The window's class ties it to its launcher entry: the class half of WM_CLASS is the entry's
# StartupWMClass, and the window carries the icon at every size.
entry=$(dirname "$0")/../../data/com.example.Tallisk.desktop
check "WM_CLASS" 'WM_CLASS(STRING) = "tallisk", "Tallisk"' "$(xprop -id "$main_window" WM_CLASS)"
check "the entry's StartupWMClass is the window's class" "StartupWMClass=Tallisk" \
  "$(grep '^StartupWMClass=' "$entry")"
check "the window's icon sizes" "${TALLISK_WINDOW_ICON_SIZES:?set by CTest}" \
  "$(xprop -len 1000000 -notype -id "$main_window" _NET_WM_ICON |
    sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | sort -n | tr '\n' ' ' | sed 's/ $//')"

# Typing into A and B, Add by its access key; the result field is focused with all selected.
type_text 7
keys alt+e
type_text 2
keys alt+a
check "7 + 2 by Alt+A" "9" "$(copied)"

keys alt+d
check "7 / 2 by Alt+D" "3.5" "$(copied)"

# Esc empties every field; the next digits start afresh.
keys Escape
keys alt+u
type_text 5
keys alt+e
type_text 3
keys alt+s
check "Esc emptied the fields, then 5 - 3" "2" "$(copied)"

# Tab from A reaches the "." key first; Space clicks it and the focus returns to A.
keys Escape
keys alt+u
type_text 1
keys Tab
keys space
type_text 5
check "Tab to the . key" "1.5" "$(field_text u)"

# A click on the keypad's 7 of the A frame at its laid-out place: frame at (8, 8), key at
# (8, 48) inside it, 25 x 25 pixels.
keys Escape
xdotool mousemove --window "$main_window" 20 68 click 1
sleep 0.3
check "click on the A frame's 7" "7" "$(field_text u)"

# A failing Divide shows its box titled after the operation; Enter closes it.
keys Escape
keys alt+u
type_text 5
keys alt+e
type_text 0
keys alt+d
box=$(window_named Divide)
check "Divide by zero shows a box titled Divide" "yes" "$([ -n "$box" ] && echo yes || echo no)"
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box"
  keys Return
  sleep 0.3
  check "Enter closes the box" "0" "$(xdotool search --onlyvisible --name '^Divide$' | wc -l)"
fi
xdotool windowfocus --sync "$main_window"

# Two About clicks open one About window; Esc closes it.
keys alt+b
keys alt+b
timeout 10 xdotool search --sync --onlyvisible --name '^About$' >/dev/null
check "two About clicks give one window" "1" "$(xdotool search --onlyvisible --name '^About$' | wc -l)"
about=$(xdotool search --onlyvisible --name '^About$' | head -n 1)
if [ -n "$about" ]; then
  xdotool windowfocus --sync "$about"
  keys Escape
  sleep 0.3
fi
check "Esc closes the About window" "0" "$(xdotool search --onlyvisible --name '^About$' | wc -l)"

# A number copied with its line break, as from a terminal or a spreadsheet cell: Ctrl+V and a
# middle click on the primary selection both take only the first line into A, and A stays
# numeric. The field's text is read back as bytes, so that a kept line break shows.
field_bytes() {  # field_bytes ALT_KEY: the field's whole text as hex bytes
  field_text "$1" | od -An -tx1 | tr -d ' \n'
}
xdotool windowfocus --sync "$main_window"
keys Escape
keys alt+u
printf '12\n' | xclip -selection clipboard -i >/dev/null 2>&1
sleep 0.2
keys ctrl+v
check "Ctrl+V of 12 and a line break puts 12 in A" "3132" "$(field_bytes u)"
keys alt+e
type_text 3
keys alt+a
check "A is still a number after the paste: 12 + 3 gives 15" "3135" "$(field_bytes f)"
keys Escape
printf '12\n' | xclip -selection primary -i >/dev/null 2>&1
sleep 0.2
# The A field: frame at (8, 8), field at (8, 16) inside it, 233 x 25 pixels.
xdotool mousemove --window "$main_window" 100 36 click 2
sleep 0.3
check "a middle click with 12 and a line break selected puts 12 in A" "3132" "$(field_bytes u)"

# Alt with a key that clicks nothing types nothing: Add is disabled while B is empty, and no
# control owns Z or 1.
xdotool windowfocus --sync "$main_window"
keys Escape
keys alt+u
type_text 12
keys alt+a alt+z alt+1 alt+period
check "Alt keys that click nothing type nothing" "12" "$(field_text u)"

# Enter on a focused key presses it, as Space does. Tab from A reaches ".", then "0"; a key
# gives the focus back to A.
keys Escape
keys alt+u
type_text 4
keys Tab Tab
keys Return
keys Tab Tab
keys KP_Enter
check "Return and keypad Enter press the focused keys" "400" "$(field_text u)"

# A line of a megabyte arrives whole through the X clipboard (an incremental transfer), and
# goes back out whole.
xdotool windowfocus --sync "$main_window"
keys Escape
keys alt+u
head -c 1000000 /dev/zero | tr '\0' '7' >"$runtime_dir/long"
{ cat "$runtime_dir/long"; echo; } | xclip -selection clipboard -i >/dev/null 2>&1
sleep 0.3
keys ctrl+v
keys 8
field_text u >"$runtime_dir/copied"
echo 8 | tr -d '\n' >>"$runtime_dir/long"
check "a pasted megabyte, then 8 typed, comes back whole" "same" \
  "$(cmp -s "$runtime_dir/long" "$runtime_dir/copied" && echo same ||
     echo "differs: $(wc -c <"$runtime_dir/copied") bytes")"

# A drag with the mouse moves the selected 56 from A into B (B's field at (272, 24)).
keys Escape
keys alt+u
type_text 56
keys ctrl+a
xdotool mousemove --window "$main_window" 22 36 mousedown 1
sleep 0.2
for x in 30 60 120 200 260 290 300; do
  xdotool mousemove --window "$main_window" "$x" 36
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
check "a drag moves 56 from A to B" "56 nothing-copied" "$(field_text e) $(field_text u)"

# Quit ends the process.
keys alt+q
ended=no
for _ in $(seq 50); do
  if ! kill -0 "$app_pid" 2>/dev/null; then ended=yes; break; fi
  sleep 0.1
done
check "Alt+Q ends the program" "yes" "$ended"
[ "$ended" = yes ] && app_pid=

finish
