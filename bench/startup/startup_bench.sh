#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first top-level window being mapped, and
# peak resident memory, for Tallisk and two peers, each the median of RUNS runs, under an X
# server of its own. Usage: bench/startup/startup_bench.sh [PATH_TO_TALLISK] [RUNS]
# Needs xvfb, x11-apps (xcalc) and galculator; installs the peers if missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/default/app/tallisk}
runs=${2:-9}

for package in x11-apps galculator; do
  if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package" >/dev/null
  fi
done

work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

cc -O2 "$here/map_timer.c" -o "$work/map_timer" -lX11

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" &
xvfb_pid=$!
read -r display_number <"$work/display"
export DISPLAY=":$display_number"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {  # measure NAME COMMAND...
  local name=$1; shift
  : >"$work/$name"
  "$work/map_timer" 1000 "$@" >/dev/null 2>&1 || true  # one warm-up run fills the page cache
  for _ in $(seq "$runs"); do
    "$work/map_timer" 1000 "$@" >>"$work/$name"
  done
  local ms rss
  ms=$(cut -d' ' -f1 "$work/$name" | median)
  rss=$(cut -d' ' -f2 "$work/$name" | median)
  echo "$name $ms $rss"
}

{
  QT_QPA_PLATFORM=xcb measure tallisk "$program"
  measure xcalc xcalc
  measure galculator galculator
} >"$work/results"

awk -v runs="$runs" '
  { name[NR] = $1; ms[NR] = $2; rss[NR] = $3 }
  END {
    printf "Start-up to first mapped window and peak RSS, median of %d runs\n\n", runs
    printf "| program | start-up (ms) | peak RSS (MB) | Tallisk start-up / this | Tallisk RSS / this |\n"
    printf "|---|---|---|---|---|\n"
    for (i = 1; i <= NR; i++)
      printf "| %s | %.1f | %.1f | %.2f | %.2f |\n", name[i], ms[i], rss[i] / 1024, ms[1] / ms[i], rss[1] / rss[i]
  }' "$work/results"
