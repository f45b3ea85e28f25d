#!/usr/bin/env bash
# Drives the built program on a real X server of its own, as a user would: real key and mouse
# events from xdotool, what the program shows read back through the clipboard and window
# titles. Usage: e2e_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
failures=0
passes=0
xvfb_pid=
app_pid=

cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -f "$window_shot"
  wait 2>/dev/null
}
trap cleanup EXIT

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    passes=$((passes + 1)); echo "PASS $1"
  else
    failures=$((failures + 1)); echo "FAIL $1: expected '$2', got '$3'"
  fi
}

# An X server on a display number it picks itself, stopped by its PID at the end.
window_shot=$(mktemp --suffix=.png)
display_pipe=$(mktemp -u)
mkfifo "$display_pipe"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_pipe" &
xvfb_pid=$!
read -r display_number <"$display_pipe"
rm -f "$display_pipe"
export DISPLAY=":$display_number"

QT_QPA_PLATFORM=xcb "$program" &
app_pid=$!

main_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tallisk$' | head -n 1)
if [ -z "$main_window" ]; then echo "FAIL the main window did not appear"; exit 1; fi
xdotool windowfocus --sync "$main_window"

keys() { xdotool key --delay 30 "$@"; sleep 0.3; }

# A screenshot of the window as the X server holds it: the fixed client area.
import -window "$main_window" "$window_shot"
check "the window's client area is 521 x 417" "521x417" "$(identify -format '%wx%h' "$window_shot")"

type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }

# Copies the focused field's selection and prints it. The clipboard is first set to a marker,
# so that a copy that did not happen shows up as the marker.
copied() {
  printf 'nothing-copied' | xclip -selection clipboard -i
  sleep 0.2
  keys ctrl+c
  xclip -selection clipboard -o 2>/dev/null
}

field_text() {  # field_text ALT_KEY: focus the field through its frame and copy all of it
  keys "alt+$1"
  keys ctrl+a
  copied
}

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
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Divide$' | head -n 1)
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
  keys "alt+$1"
  keys ctrl+a
  printf 'nothing-copied' | xclip -selection clipboard -i >/dev/null 2>&1
  sleep 0.2
  keys ctrl+c
  xclip -selection clipboard -o 2>/dev/null </dev/null | od -An -tx1 | tr -d ' \n'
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

# Quit ends the process.
xdotool windowfocus --sync "$main_window"
keys alt+q
ended=no
for _ in $(seq 50); do
  if ! kill -0 "$app_pid" 2>/dev/null; then ended=yes; break; fi
  sleep 0.1
done
check "Alt+Q ends the program" "yes" "$ended"
[ "$ended" = yes ] && app_pid=

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
