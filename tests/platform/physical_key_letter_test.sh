#!/usr/bin/env bash
# Runs physical_key_letter_test on an X server of its own with the layouts Hebrew and US, so
# that the key's letter is read from the X server's keymap.
# Usage: physical_key_letter_test.sh PATH_TO_PHYSICAL_KEY_LETTER_TEST
set -uo pipefail

test_program=$1
. "$(dirname "$0")/../support/x_session.sh"
work=$(mktemp -d)
trap 'stop_session; rm -rf "$work"' EXIT

start_x_server
setxkbmap -layout il,us
QT_QPA_PLATFORM=xcb "$test_program" >"$work/x11.log" 2>&1
check "X11: the key letters" 0 $?
grep -E '^(FAIL|Totals)' "$work/x11.log"

finish
