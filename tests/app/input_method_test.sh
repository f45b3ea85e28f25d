#!/usr/bin/env bash
# Types into field A through a real input method, as a Korean user would: ibus with its Hangul
# engine (2-set layout, started in Hangul mode), reached through Qt's ibus input context, on an
# X server of the test's own, inside a D-Bus session of its own with a home of its own, so that
# nothing of the machine's user is read or written. Keys are physical keys on the us layout.
# Usage: input_method_test.sh PATH_TO_TALLISK
set -uo pipefail

if [ "${TALLISK_OWN_SESSION_BUS:-}" != 1 ]; then
  exec env -u DBUS_SESSION_BUS_ADDRESS TALLISK_OWN_SESSION_BUS=1 dbus-run-session -- bash "$0" "$@"
fi

program=$1
. "$(dirname "$0")/../support/x_session.sh"
session_home=$(mktemp -d)
ibus_pid=
stop_input_method() {
  # The engines are the daemon's children; they go first so that none outlives it.
  if [ -n "$ibus_pid" ]; then
    for pid in $(cat /proc/"$ibus_pid"/task/*/children 2>/dev/null); do kill "$pid" 2>/dev/null; done
  fi
}
trap 'stop_input_method; stop_session; rm -rf "$session_home"' EXIT

export HOME=$session_home XDG_CONFIG_HOME=$session_home/config XDG_CACHE_HOME=$session_home/cache
export XDG_DATA_HOME=$session_home/data XDG_RUNTIME_DIR=$session_home/runtime
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The engine's settings come from a key file in that home, never from the user's dconf.
export GSETTINGS_BACKEND=keyfile
cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<'EOF'
[org/freedesktop/ibus/engine/hangul]
hangul-keyboard='2'
initial-input-mode='hangul'
EOF
# As a desktop session sets them for ibus.
export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus

wait_for() {  # wait_for SECONDS COMMAND...: polls until COMMAND succeeds
  local tries=$(($1 * 10)); shift
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

start_x_server
# No panel, no emoji picker: the engine alone, with the us layout left as it is. The engine
# asks ibus for a configuration service, which an empty one in memory answers; its settings
# come from GSettings above.
ibus-daemon --panel=disable --emoji-extension=disable --config=disable --cache=none \
  2>"$session_home/ibus.log" &
ibus_pid=$!
helper_pids+=("$ibus_pid")
ibus_has() {  # ibus_has NAME: a name is owned on ibus's own bus
  [ "$(timeout 5 gdbus call --address "$(ibus address)" --dest org.freedesktop.DBus \
         --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "$1")" \
    = "(true,)" ]
}
engine_is_hangul() { [ "$(timeout 5 ibus engine 2>/dev/null)" = hangul ]; }
if wait_for 20 ibus_has org.freedesktop.IBus; then
  /usr/libexec/ibus-memconf --ibus &
  helper_pids+=("$!")
fi
if ! wait_for 20 ibus_has org.freedesktop.IBus.Config || ! timeout 20 ibus engine hangul ||
   ! engine_is_hangul; then
  echo "FAIL ibus-daemon did not start with the Hangul engine"
  cat "$session_home/ibus.log"
  exit 1
fi

start_program "$program"

# Field A's inside, within its frame: the field is at (16, 24) in the window, 233 x 25 pixels.
field_a_shot() {  # field_a_shot FILE
  import -window "$main_window" -crop 227x19+19+27 +repage "$1"
}
dark_pixels() {  # dark_pixels FILE: how many pixels are darker than mid grey
  convert "$1" -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Waits until field A's picture differs from the one in BEFORE by more than a blinking caret
# could, and leaves it in AFTER.
field_a_changes() {  # field_a_changes BEFORE AFTER
  local tries=50
  while [ "$tries" -gt 0 ]; do
    field_a_shot "$2"
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" -gt 60 ] && return 0
    tries=$((tries - 1))
    sleep 0.1
  done
  return 1
}

# g k s is 한 on the 2-set layout. While it is being composed the engine asks for it light on
# a dark background; committed, the same syllable is plain dark text on the light field. The
# committed one is taken with the focus in B, so that no caret adds to it; the difference is
# then the background behind the syllable, some hundred pixels, where a field that ignored the
# formats would differ by at most an underline and a caret.
empty=$session_home/empty.png composing=$session_home/composing.png
committed=$session_home/committed.png
keys alt+u
field_a_shot "$empty"
keys g k s
if field_a_changes "$empty" "$composing"; then
  keys Right  # a key the engine does not compose with commits the syllable
  keys alt+e
  field_a_changes "$composing" "$committed"
  dark_composing=$(dark_pixels "$composing")
  dark_committed=$(dark_pixels "$committed")
  echo "dark pixels in field A: $dark_composing composing, $dark_committed committed"
  check "the composition is drawn in the engine's format, light on dark" "yes" \
    "$([ "$dark_composing" -ge $((dark_committed + 40)) ] && echo yes || echo no)"
else
  check "the composition shows in field A" "a change" "no change"
fi
check "g k s, then Right, commits 한 into A" "한" "$(field_text u)"

# A second syllable after the first: 한글.
keys End r m f Right
check "r m f after 한 gives 한글" "한글" "$(field_text u)"

# Alt+E moves to field B in the middle of a composition: the syllable is either committed to A
# or dropped, never doubled or left half-composed, and nothing of it reaches B. (Esc would not
# do to empty the fields here: the engine takes it to leave Hangul mode.)
keys alt+u ctrl+a BackSpace
keys g k s
keys alt+e
a_after=$(field_text u)
echo "A after Alt+E in mid-composition: $a_after"
check "Alt+E during a composition leaves A with 한 or empty" "yes" \
  "$(case "$a_after" in 한 | nothing-copied) echo yes ;; *) echo "no ($a_after)" ;; esac)"
check "nothing of the composition reaches B" "nothing-copied" "$(field_text e)"
# The engine goes on composing afterwards, in B as well.
keys g k s Right
check "B takes 한 after that" "한" "$(field_text e)"

finish
