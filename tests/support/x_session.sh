# Shared by the end-to-end scripts: an X server of the script's own, a pass/fail tally, and the
# program under test, all stopped by their PIDs when the script ends. Source it, then call
# start_x_server.

failures=0
passes=0
xvfb_pid=
app_pid=
helper_pids=()

stop_session() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap stop_session EXIT

check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    passes=$((passes + 1)); echo "PASS $1"
  else
    failures=$((failures + 1)); echo "FAIL $1: expected '$2', got '$3'"
  fi
}

wait_for() {  # wait_for SECONDS COMMAND...: true once COMMAND succeeds, polled every 0.1 s
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

finish() {  # prints the tally and exits with its verdict
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
  exit
}

# An X server on a display number it picks itself; exports DISPLAY. It does not reset when its
# last client leaves: a short-lived client (setxkbmap, the accessibility bus launcher setting
# its root window property) could otherwise leave it resetting just as the program connects,
# which the program rightly reports as no X server answering.
start_x_server() {
  local display_pipe display_number
  display_pipe=$(mktemp -u)
  mkfifo "$display_pipe"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$display_pipe" 2>/dev/null &
  xvfb_pid=$!
  read -r display_number <"$display_pipe"
  rm -f "$display_pipe"
  export DISPLAY=":$display_number"
}

# Starts the program under X and waits for its main window; sets app_pid and main_window.
start_program() {  # start_program PATH [ARGUMENT...]
  QT_QPA_PLATFORM=xcb "$@" &
  app_pid=$!
  main_window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tallisk$' | head -n 1)
  if [ -z "$main_window" ]; then echo "FAIL the main window did not appear"; exit 1; fi
  xdotool windowfocus --sync "$main_window"
}

keys() { xdotool key --delay 30 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }

# Copies the focused field's selection and prints it. The clipboard is first set to a marker,
# so that a copy that did not happen shows up as the marker.
copied() {
  # Without its output sent elsewhere, xclip's background server would hold a command
  # substitution open until something else took the clipboard.
  printf 'nothing-copied' | xclip -selection clipboard -i >/dev/null 2>&1
  sleep 0.2
  keys ctrl+c
  timeout 5 xclip -selection clipboard -o 2>/dev/null
}

field_text() {  # field_text ALT_KEY: focus the field through its frame and copy all of it
  keys "alt+$1"
  keys ctrl+a
  copied
}

# Waits for a visible window with exactly this title and prints its id.
window_named() {  # window_named TITLE
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
