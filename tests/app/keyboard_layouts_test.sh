#!/usr/bin/env bash
# Tallisk's keys under keyboard layouts switched while it runs (Russian, Ukrainian, Greek,
# Hebrew, Arabic, Belarusian and Bulgarian beside US; French, German, US Dvorak; Russian
# alone), typed as physical keys through XTest on an X server of the test's own, and read back
# over AT-SPI through an accessibility bus of its own. keyboard_layouts_check.py does the work.
# Usage: keyboard_layouts_test.sh PATH_TO_TALLISK PATH_TO_PHYSICAL_KEYS
set -uo pipefail

program=$1
physical_keys=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
start_x_server

# Debian's Python with its gi and pyatspi packages. dbus-run-session ends the session bus when
# the check ends; the accessibility bus and its registry go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- env PYTHONPATH="$here/../support" \
  /usr/bin/python3 "$here/keyboard_layouts_check.py" "$program" "$physical_keys"
