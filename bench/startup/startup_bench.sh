#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first top-level window being mapped and to
# its being drawn whole, peak resident memory and private memory, for Tallisk and its peers,
# under an X server of its own inside a D-Bus session of its own (as on a desktop, where the
# accessibility bridge finds a session bus). The programs take turns, round after round
# (Tallisk, peer, peer, ..., Tallisk, peer, ...), so a change of machine load falls on all of
# them alike; one round is a warm-up. Then each program's instructions to those two moments,
# under callgrind, where valgrind is installed.
#
#   bench/startup/startup_bench.sh [RUNS]        (RUNS measured rounds, default 15)
#
# Builds what it needs in build/default first (the configure preset if that folder is new).
# Peers: the bare Qt 6 window with 80 controls built next to Tallisk (bare_qt_window, the
# toolkit's floor), and where installed SpeedCrunch or KCalc (Qt calculators), xcalc and
# galculator. None of them is required: a missing peer is left out of the table.
# Everything is measured twice: on a plain X desktop, and as under GNOME
# (XDG_CURRENT_DESKTOP=GNOME), where Qt loads the gtk3 platform theme if qt6-gtk-platformtheme
# is installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
runs=${1:-15}

build=$source_dir/build/default
map_timer=$build/bench/map_timer
settle_ms=1000

# First pass: build, start the X server, then run the second pass inside a D-Bus session that
# knows the display, as a desktop session's bus does (services it starts, such as the
# accessibility bus, connect to the display too).
if [ -z "${STARTUP_BENCH_IN_SESSION:-}" ]; then
  (
    cd "$source_dir"
    [ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
    cmake --build --preset default --target tallisk bare_qt_window map_timer stop_at_first_frame \
      >/dev/null
  )
  work=$(mktemp -d)
  xvfb_pid=
  cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
  }
  trap cleanup EXIT
  mkfifo "$work/display"
  # -noreset: a desktop's X server keeps its state (root window properties, which GTK uses as a
  # cache) between programs; Xvfb would otherwise reset whenever its last client ends.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  read -r display_number <"$work/display"
  # Settings and caches of the peers stay out of the user's home; a runtime folder as a desktop
  # session has one.
  export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP
  export QT_QPA_PLATFORM=xcb
  DISPLAY=":$display_number" STARTUP_BENCH_IN_SESSION=$work \
    dbus-run-session -- "$0" "$@" 2> >(grep -v '^dbus-daemon\|^XIO: \|^ *after [0-9]* requests' >&2) |
    grep -v '^SpiRegistry'  # the session's own messages, not the benchmark's
  exit
fi

work=$STARTUP_BENCH_IN_SESSION

# name and command line of each program, Tallisk first
names=(tallisk bare_qt_window)
commands=("$build/app/tallisk" "$build/bench/bare_qt_window")
# Another build of Tallisk beside this one, such as the one before a change:
# STARTUP_BENCH_OTHER=/path/to/app/tallisk.
if [ -n "${STARTUP_BENCH_OTHER:-}" ]; then
  names+=(other_tallisk)
  commands+=("$STARTUP_BENCH_OTHER")
fi
for peer in speedcrunch kcalc xcalc galculator; do
  if command -v "$peer" >/dev/null; then
    names+=("$peer")
    commands+=("$(command -v "$peer")")
  fi
done

# measure_desktop KEY TITLE: one warm-up round and $runs measured rounds of every program, then
# the table. Each line of $work/KEY-NAME is map_timer's "ms cpu_ms peak_rss uss private_dirty
# drawn_ms drawn_cpu_ms".
measure_desktop() {
  local label=$1 title=$2 round i
  for ((round = 0; round <= runs; round++)); do
    for i in "${!names[@]}"; do
      local out=$work/$label-${names[$i]}
      [ "$round" -gt 0 ] || out=/dev/null
      "$map_timer" "$settle_ms" "${commands[$i]}" >>"$out" 2>/dev/null ||
        echo "${names[$i]} did not draw a window in round $round" >&2
    done
  done
  for i in "${!names[@]}"; do
    [ -s "$work/$label-${names[$i]}" ] || continue
    # name, then per column: median; for the wall times also the middle half's bounds
    echo "${names[$i]}" $(for column in 1 6; do
        cut -d' ' -f"$column" "$work/$label-${names[$i]}" | sort -n | awk '
          { v[NR] = $1 } END { q = int((NR - 1) / 4); print v[int((NR + 1) / 2)], v[1 + q], v[NR - q] }'
      done) \
      $(for column in 2 7 3 4 5; do
        cut -d' ' -f"$column" "$work/$label-${names[$i]}" | sort -n |
          awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
      done)
  done | awk -v title="$title" -v runs="$runs" '
    { name[NR] = $1; ms[NR] = $2; low[NR] = $3; high[NR] = $4
      drawn[NR] = $5; drawn_low[NR] = $6; drawn_high[NR] = $7; cpu[NR] = $8; drawn_cpu[NR] = $9
      rss[NR] = $10; uss[NR] = $11; dirty[NR] = $12 }
    END {
      printf "%s; medians of %d interleaved runs\n\n", title, runs
      printf "To the mapped window, and to the window drawn whole (wall time, and CPU time of the program):\n\n"
      printf "| program | mapped (ms) | middle half | Tallisk / this | CPU (ms) | Tallisk / this | drawn (ms) | middle half | Tallisk / this | CPU (ms) | Tallisk / this |\n"
      printf "|---|---|---|---|---|---|---|---|---|---|---|\n"
      for (i = 1; i <= NR; i++)
        printf "| %s | %.1f | %.1f-%.1f | %.2f | %.1f | %.2f | %.1f | %.1f-%.1f | %.2f | %.1f | %.2f |\n", name[i],
               ms[i], low[i], high[i], ms[1] / ms[i], cpu[i], cpu[1] / cpu[i],
               drawn[i], drawn_low[i], drawn_high[i], drawn[1] / drawn[i], drawn_cpu[i],
               drawn_cpu[1] / drawn_cpu[i]
      printf "\nMemory one second after the map:\n\n"
      printf "| program | peak RSS (MB) | USS (MB) | private dirty (MB) |\n|---|---|---|---|\n"
      for (i = 1; i <= NR; i++)
        printf "| %s | %.1f | %.1f | %.1f |\n", name[i], rss[i] / 1024, uss[i] / 1024, dirty[i] / 1024
      printf "\n"
    }'
}

# count_instructions: the instructions each program runs until its window is mapped and until
# its first frame goes to the X server (callgrind, all threads; stop_at_first_frame.c). They do not
# move with the machine's load, so one run of each tells a change of a few per cent.
count_instructions() {
  command -v valgrind >/dev/null || { echo "valgrind is not installed: no instruction counts"; return; }
  local i moment counts
  printf "Instructions (callgrind, millions; the same on every run):\n\n"
  printf "| program | to the map | Tallisk / this | to the first frame | Tallisk / this |\n|---|---|---|---|---|\n"
  for i in "${!names[@]}"; do
    counts=()
    for moment in map frame; do
      # Programs that do not draw through libxcb (GTK's, xcalc) are never stopped: left out.
      # The count is printed before valgrind ends; how it ends does not matter.
      counts+=("$( (STOP_AT=$moment LD_PRELOAD=$build/bench/stop_at_first_frame.so timeout 120 \
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "${commands[$i]}" 2>&1 || true) |
        awk '/Collected :/ { print $NF }')")
    done
    echo "${names[$i]} ${counts[*]}"
  done | awk '
    NF == 3 { if (!first_map) { first_map = $2; first_frame = $3 }
      printf "| %s | %.1f | %.2f | %.1f | %.2f |\n", $1, $2 / 1e6, first_map / $2, $3 / 1e6, first_frame / $3 }'
  printf "\n"
}

unset XDG_CURRENT_DESKTOP
measure_desktop plain "Plain X desktop (XDG_CURRENT_DESKTOP unset)"
count_instructions
gtk3_theme=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
if [ -n "$gtk3_theme" ]; then
  export XDG_CURRENT_DESKTOP=GNOME
  measure_desktop gnome "GNOME (XDG_CURRENT_DESKTOP=GNOME, Qt's gtk3 platform theme)"
  count_instructions
else
  echo "qt6-gtk-platformtheme is not installed: no GNOME table"
fi
