#!/usr/bin/env bash
# Runs the built program in English, German and Arabic, as a desktop session in each language
# starts it: on an X server of the test's own, inside a D-Bus session of its own whose
# accessibility bus (at-spi2-core, started by D-Bus activation) carries what the program shows.
# desktop_language_check.py reads and drives it over AT-SPI. The German and Arabic locales are
# made for the test alone in a folder of its own (LOCPATH), so the machine needs none of them.
# physical_keys presses the number pad's keys as physical keys.
# Usage: desktop_language_test.sh PATH_TO_TALLISK PATH_TO_PHYSICAL_KEYS
set -uo pipefail

program=$1
physical_keys=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
locales=$(mktemp -d)
trap 'stop_session; rm -rf "$locales"' EXIT

# Without Qt's catalogues the program would rightly show English; say so instead.
if [ "$(dpkg-query -W -f='${Status}' qt6-translations-l10n 2>/dev/null)" != "install ok installed" ]; then
  echo "FAIL Qt's translations are not installed (package qt6-translations-l10n)"
  exit 1
fi
# localedef's status 1 means warnings, with the locale written.
for locale in de_DE ar_EG; do
  messages=$(localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" 2>&1)
  status=$?
  if [ "$status" -gt 1 ] || [ ! -e "$locales/$locale.UTF-8/LC_CTYPE" ]; then
    echo "FAIL making the locale $locale.UTF-8 with localedef (package locales): $messages"
    exit 1
  fi
done

start_x_server
# Debian's Python with its gi and pyatspi packages, whatever python3 comes first on the PATH.
# dbus-run-session ends the session bus when the check ends; the accessibility bus and its
# registry go with it.
env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
  dbus-run-session -- env PYTHONPATH="$here/../support" \
  /usr/bin/python3 "$here/desktop_language_check.py" "$program" "$locales" "$physical_keys"
