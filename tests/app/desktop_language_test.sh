#!/usr/bin/env bash
# Runs the built program in English, German and Arabic, as a desktop session in each language
# starts it: on an X server of the test's own, inside a D-Bus session of its own whose
# accessibility bus (at-spi2-core, started by D-Bus activation) carries what the program shows.
# desktop_language_check.py reads and drives it over AT-SPI. The German and Arabic locales are
# made for the test alone in a folder of its own (LOCPATH), so the machine needs none of them.
# Usage: desktop_language_test.sh PATH_TO_TALLISK
set -uo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
locales=$(mktemp -d)
trap 'stop_session; rm -rf "$locales"' EXIT

for locale in de_DE ar_EG; do
  if ! localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" >/dev/null 2>&1; then
    echo "FAIL making the locale $locale.UTF-8 with localedef (package locales)"
    exit 1
  fi
done

start_x_server
# Debian's Python with its gi and pyatspi packages, whatever python3 comes first on the PATH.
# dbus-run-session ends the session bus when the check ends; the accessibility bus and its
# registry go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- env PYTHONPATH="$here/../support" \
  /usr/bin/python3 "$here/desktop_language_check.py" "$program" "$locales"
