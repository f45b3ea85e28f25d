#!/usr/bin/env bash
# Runs the built program as a screen reader meets it: on an X server of the test's own, inside
# a D-Bus session of its own whose accessibility bus (at-spi2-core's at-spi-bus-launcher and
# at-spi2-registryd, started by D-Bus activation on first use) carries everything the program
# tells assistive technology. screen_reader_check.py reads and drives it over AT-SPI.
# Usage: screen_reader_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
start_x_server

# Debian's Python with its gi and pyatspi packages, whatever python3 comes first on the PATH.
# dbus-run-session ends the session bus when the check ends; the accessibility bus and its
# registry go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- env PYTHONPATH="$here/../support" /usr/bin/python3 "$here/screen_reader_check.py" "$program"
