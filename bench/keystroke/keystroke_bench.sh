#!/usr/bin/env bash
# Keystroke benchmark with a screen reader: the time from a typed digit to the window's changed
# pixels, for Tallisk and for the bare Qt window of the start-up benchmark, both with Orca
# running, under an X server and a D-Bus session of its own (Orca's speech goes through a
# speech-dispatcher of its own into ALSA's null device). The programs take turns, round after
# round, so a change of machine load falls on both alike; the first round is a warm-up.
#
#   bench/keystroke/keystroke_bench.sh [ROUNDS] [KEYS] [INTERVAL_MS]
#                                      (default 6 rounds of 15 keys, 300 ms apart)
#
# Builds what it needs in build/default first. A benchmark, not a test: CTest never runs it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
rounds=${1:-6}
keys=${2:-15}
build=$source_dir/build/default
interval_ms=${3:-300}

if [ -z "${KEYSTROKE_BENCH_IN_SESSION:-}" ]; then
  (
    cd "$source_dir"
    [ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
    cmake --build --preset default --target tallisk bare_qt_window key_timer >/dev/null
  )
  . "$source_dir/tests/support/x_session.sh"
  . "$source_dir/tests/support/orca_session.sh"
  work=$(mktemp -d)
  cleanup() {
    stop_speech_dispatcher "$work"
    stop_session
    rm -rf "$work"
  }
  trap cleanup EXIT
  start_x_server
  prepare_orca_session "$work"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP
  # TALLISK overrides the program measured (another build of it, for a comparison).
  KEYSTROKE_BENCH_IN_SESSION=$work env -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
    dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\|^SpiRegistry' >&2)
  exit
fi

work=$KEYSTROKE_BENCH_IN_SESSION
speech_log=$work/speech.log

# Waits until Orca has said nothing for a second (at most 20 s): it has caught up.
orca_quiet() {
  local _ last
  for _ in $(seq 200); do
    last=$(tail -n 1 "$speech_log" | cut -d' ' -f1)
    awk -v last="$last" -v now="$(date +%s.%N)" 'BEGIN { exit !(now - last >= 1) }' && return
    sleep 0.1
  done
}

orca -u "$work/orca" >"$work/orca.out" 2>&1 &
orca_pid=$!
trap 'kill "$orca_pid" 2>/dev/null; wait' EXIT
for _ in $(seq 600); do grep -q "Screen reader on" "$speech_log" 2>/dev/null && break; sleep 0.1; done
grep -q "Screen reader on" "$speech_log" || { echo "Orca did not start" >&2; exit 1; }

names=(tallisk bare_qt_window)
commands=("${TALLISK:-$build/app/tallisk}" "$build/bench/bare_qt_window")
titles=(Tallisk "Bare Qt window")
for ((round = 0; round <= rounds; round++)); do
  for i in "${!names[@]}"; do
    out=$work/keys-${names[$i]}
    [ "$round" -gt 0 ] || out=/dev/null
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${commands[$i]}" 2>/dev/null &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${titles[$i]}\$" | head -n 1)
    xdotool windowfocus --sync "$window"
    orca_quiet
    "$build/bench/key_timer" "$window" "$keys" "$interval_ms" >>"$out"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done

echo "A digit typed into the focused field, to the window's changed pixels, with Orca running;"
echo "$rounds interleaved rounds of $keys keys, $interval_ms ms apart"
echo
echo "| program | median (ms) | middle half (ms) | p90 (ms) | no change in 2 s | median / bare window's |"
echo "|---|---|---|---|---|---|"
bare_median=$(grep -v timeout "$work/keys-bare_qt_window" | sort -n |
  awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
for name in "${names[@]}"; do
  timeouts=$(grep -c timeout "$work/keys-$name" || true)
  grep -v timeout "$work/keys-$name" | sort -n | awk -v name="$name" -v t="$timeouts" -v bare="$bare_median" '
    { v[NR] = $1 }
    END { q = int((NR - 1) / 4)
          printf "| %s | %.1f | %.1f-%.1f | %.1f | %d | %.2f |\n", name, v[int((NR + 1) / 2)],
                 v[1 + q], v[NR - q], v[int(NR * 0.9 + 0.5)], t, v[int((NR + 1) / 2)] / bare }'
done
