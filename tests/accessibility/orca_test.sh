#!/usr/bin/env bash
# Tallisk with Orca itself, as a blind user meets it: on an X server of the test's own, inside
# a D-Bus session of its own with at-spi2-core's accessibility bus, Orca speaking through a
# speech-dispatcher of the test's own (espeak-ng into ALSA's null device), with real key
# presses from xdotool and, under a Russian layout, from physical_keys (XTest by keycode). Orca
# runs with a settings folder of the test's own whose orca-customizations.py writes every
# utterance to a log; orca_check.py drives the program, reads it back over AT-SPI and checks
# what Orca said.
# Usage: orca_test.sh PATH_TO_TALLISK PATH_TO_PHYSICAL_KEYS
set -uo pipefail

program=$1
physical_keys=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
. "$here/../support/orca_session.sh"

work=$(mktemp -d)
cleanup() {
  stop_speech_dispatcher "$work"
  stop_session
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

start_x_server
prepare_orca_session "$work" || { echo "FAIL speech-dispatcher did not start"; exit 1; }

# Debian's Python with its gi and pyatspi packages. dbus-run-session ends the session bus when
# the check ends; the accessibility bus, its registry and Orca go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- env PYTHONPATH="$here/../support" /usr/bin/python3 "$here/orca_check.py" "$program" "$work" \
  "$physical_keys"
