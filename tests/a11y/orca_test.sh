#!/usr/bin/env bash
# Tallisk with Orca itself, as a blind user meets it: on an X server of the test's own, inside
# a D-Bus session of its own with at-spi2-core's accessibility bus, Orca speaking through a
# speech-dispatcher of the test's own (espeak-ng into ALSA's null device), with real key
# presses from xdotool. Orca runs with a settings folder of the test's own whose
# orca-customizations.py writes every utterance to a log; orca_check.py drives the program,
# reads it back over AT-SPI and checks what Orca said.
# Usage: orca_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/x_session.sh"

work=$(mktemp -d)
speech_pid=
stop_speech() {
  # speech-dispatcher runs as a daemon of its own, outside the bus session: ended by its PID.
  [ -f "$work/speechd.pid" ] && speech_pid=$(cat "$work/speechd.pid")
  if [ -n "$speech_pid" ]; then
    kill "$speech_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$speech_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  stop_session
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap stop_speech EXIT

start_x_server

# Everything the desktop would keep in the home folder stays in the test's own.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/speechd/modules" \
  "$work/orca"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# speech-dispatcher with a configuration of the test's own: espeak-ng into ALSA's null device.
cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 2
LogDir "$work/speechd"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
: >"$work/speechd/modules/espeak-ng.conf"
export SPEECHD_ADDRESS="unix_socket:$work/speechd/speechd.sock"
# -t: should the test be killed before it ends the daemon, the daemon ends itself once idle.
speech-dispatcher -d -C "$work/speechd" -S "$work/speechd/speechd.sock" \
  -P "$work/speechd.pid" -t 300 -l 2 -L "$work/speechd" 2>"$work/speechd/stderr"
for _ in $(seq 100); do [ -S "$work/speechd/speechd.sock" ] && break; sleep 0.05; done
[ -S "$work/speechd/speechd.sock" ] || { echo "FAIL speech-dispatcher did not start"; cat "$work/speechd/stderr"; exit 1; }

# Orca's settings folder: its customizations log every utterance, with the time it was said,
# and turn braille off (there is no braille display, and Orca's braille code then fails on
# some keys, which stalls its answers to the registry for seconds).
cat >"$work/orca/orca-customizations.py" <<EOF
import logging
import orca.settings
orca.settings.enableBraille = False
orca.settings.enableBrailleMonitor = False
_handler = logging.FileHandler("$work/speech.log", encoding="utf-8")
_handler.setFormatter(logging.Formatter("%(created).3f %(message)s"))
logging.getLogger("speech").addHandler(_handler)
EOF

# Debian's Python with its gi and pyatspi packages. dbus-run-session ends the session bus when
# the check ends; the accessibility bus, its registry and Orca go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- /usr/bin/python3 "$here/orca_check.py" "$program" "$work"
