#!/usr/bin/env bash
# The built program in a Wayland session: a headless weston of the test's own, with XWayland,
# its own runtime folder and socket name, stopped by its PID at the end.
#   - By default the program runs through XWayland: an X window of 521 x 417 whose minimum and
#     maximum size are both 521 x 417, placed centred by the program.
#   - Where the session has no X server, and where the user forces QT_QPA_PLATFORM=wayland, it
#     runs as a Wayland client: its toplevel asks for 521 x 417 as minimum and maximum size and
#     shows a surface (read from the client's WAYLAND_DEBUG output).
#   - Each time it ends on SIGTERM, as a session asks it to, with exit status 0.
#   - Where Qt's Wayland plug-in is missing, it says so in one line and ends with status 1.
# Usage: wayland_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
. "$(dirname "$0")/../support/x_session.sh"
work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT

found() {  # found PATTERN FILE: yes or no
  grep -q -- "$1" "$2" && echo yes || echo no
}

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=tallisk-test-$$
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DEBUG DISPLAY
weston --backend=headless-backend.so --socket="$socket" --xwayland --no-config \
  --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
helper_pids+=($!)
if ! wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
  echo "FAIL weston did not start:"; cat "$work/weston.log"; exit 1
fi
if ! wait_for 20 grep -q 'xserver listening on display' "$work/weston.log"; then
  echo "FAIL weston started no XWayland:"; cat "$work/weston.log"; exit 1
fi
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland

# Sends SIGTERM and checks that the program ends by itself with status 0.
ends_on_request() {  # ends_on_request NAME
  kill -TERM "$app_pid"
  local status=timeout
  if wait_for 10 bash -c "! kill -0 $app_pid 2>/dev/null"; then
    wait "$app_pid"
    status=$?
  fi
  check "$1: SIGTERM ends the program with status 0" 0 "$status"
  [ "$status" = timeout ] || app_pid=
}

# The default: X first, so XWayland.
DISPLAY=$x_display WAYLAND_DEBUG=client "$program" 2>"$work/default.log" &
app_pid=$!
window=$(DISPLAY=$x_display timeout 20 xdotool search --sync --onlyvisible --name '^Tallisk$' |
  head -n 1)
check "default: the main window is an X window on XWayland" yes "$([ -n "$window" ] && echo yes || echo no)"
if [ -n "$window" ]; then
  info=$(DISPLAY=$x_display xwininfo -id "$window")
  check "default: the window is 521 x 417" "521x417" \
    "$(awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }' <<<"$info")"
  hints=$(DISPLAY=$x_display xprop -id "$window" WM_NORMAL_HINTS)
  echo "$hints" >"$work/hints"
  check "default: its minimum size is 521 x 417" yes "$(found 'minimum size: 521 by 417' "$work/hints")"
  check "default: its maximum size is 521 x 417" yes "$(found 'maximum size: 521 by 417' "$work/hints")"
  # The screen is 1024 x 768: centred, the window starts at ((1024 - 521) / 2, (768 - 417) / 2).
  check "default: it asks to be placed centred" yes "$(found 'specified location: 251, 175' "$work/hints")"
fi
check "default: no Wayland toplevel of its own" 0 "$(grep -c 'xdg_toplevel' "$work/default.log")"
ends_on_request default

# An object's number in WAYLAND_DEBUG's trace: "wl_surface@13" or, from libwayland 1.23 on,
# "wl_surface#13".
number='[@#][0-9]*'

native() {  # native NAME ENVIRONMENT...: the program as a Wayland client
  local name=$1
  shift
  local log=$work/$name.log
  env "$@" WAYLAND_DEBUG=client "$program" 2>"$log" &
  app_pid=$!
  # Shown: the toplevel named Tallisk has had a buffer attached and committed.
  if ! wait_for 20 grep -q "wl_surface$number\\.attach(wl_buffer" "$log"; then
    check "$name: a surface is shown" yes no
  else
    check "$name: a surface is shown" yes yes
    check "$name: the toplevel is titled Tallisk" yes "$(found 'set_title("Tallisk")' "$log")"
    check "$name: minimum size 521 x 417" yes "$(found "xdg_toplevel$number\\.set_min_size(521, 417)" "$log")"
    check "$name: maximum size 521 x 417" yes "$(found "xdg_toplevel$number\\.set_max_size(521, 417)" "$log")"
  fi
  ends_on_request "$name"
}

# A session without an X server: Qt's own choice, Wayland.
native "no X server" -u DISPLAY
# The user's choice stands over the program's preference.
native "QT_QPA_PLATFORM=wayland" DISPLAY="$x_display" QT_QPA_PLATFORM=wayland
# Where the compositor draws the title bar, the surface is the client area itself. Weston
# has no server-side decorations for Wayland clients; Qt's own are turned off to see it.
native "without decorations" -u DISPLAY QT_WAYLAND_DISABLE_WINDOWDECORATION=1
check "without decorations: the surface is 521 x 417" yes \
  "$(found 'set_window_geometry(0, 0, 521, 417)' "$work/without decorations.log")"

# Without Qt's Wayland plug-in: Qt also searches its own plug-in folder, so the run gets a
# mount namespace of its own in which that folder holds every platform plug-in but Wayland's.
# The program must then say in one line what is missing and which package provides it.
platforms=$(ls -d /usr/lib/*/qt6/plugins/platforms | head -n 1)
no_wayland=$work/platforms-without-wayland
mkdir "$no_wayland"
find "$platforms" -maxdepth 1 -name '*.so' ! -name 'libqwayland*' -exec cp {} "$no_wayland" \;
without_plugin() {  # without_plugin NAME ENVIRONMENT...
  local name=$1
  shift
  local err status
  err=$(unshare --mount -- bash -c 'mount --bind "$1" "$2" && shift 2 && exec env "$@"' _ \
    "$no_wayland" "$platforms" "$@" timeout 20 "$program" 2>&1 >/dev/null)
  status=$?
  check "$name: exit status 1" 1 "$status"
  check "$name: one line on stderr" 1 "$(printf '%s\n' "$err" | wc -l)"
  check "$name: the line names the missing plug-in and its package" yes \
    "$(printf '%s' "$err" | grep -q "Wayland platform plug-in is not installed. Install the package qt6-wayland" && echo yes || echo no)"
  check "$name: the line names the Wayland display" yes \
    "$(printf '%s' "$err" | grep -qF "\"$socket\"" && echo yes || echo no)"
}
without_plugin "no X server, no Wayland plug-in" -u DISPLAY
without_plugin "QT_QPA_PLATFORM=wayland, no Wayland plug-in" DISPLAY="$x_display" QT_QPA_PLATFORM=wayland

finish
