#!/bin/bash
# Figures of the window backend on a private Xvfb (not part of the test run):
# CPU time over wall time of the probe, and of the X server, while the probe
# waits for a key, while it runs a busy draw-and-test loop, and while it
# repaints the whole screen every turn; and the time from start to the
# first present.
# Usage: tests/window/measure.sh [path/to/window_probe] [seconds]
set -eu
probe=${1:-build/tests/window/window_probe}
seconds=${2:-5}
tick=$(getconf CLK_TCK)

work=$(mktemp -d)
fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 15 number <"$fifo"
export DISPLAY=:$number

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s%N; }

# waitline FILE LINE: until FILE holds LINE (bounded).
waitline() {
  for _ in $(seq 2000); do grep -qx "$2" "$1" 2>/dev/null && return 0; sleep 0.01; done
  return 1
}

# figure MODE: CPU share of probe and X server over the given seconds.
figure() {
  local mode=$1 out=$work/$1.out p0 x0 t0 p1 x1 t1
  "$probe" "$mode" >"$out" &
  local pid=$!
  waitline "$out" ready
  p0=$(cpu "$pid"); x0=$(cpu "$xvfb"); t0=$(now)
  sleep "$seconds"
  p1=$(cpu "$pid"); x1=$(cpu "$xvfb"); t1=$(now)
  xdotool key a
  wait "$pid" || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$tick" -v m="$mode" -v e="$(grep turns "$out" || true)" \
    'BEGIN { w = t / 1e9; printf "%-9s probe %5.1f %%  Xvfb %5.1f %%  over %.1f s  %s\n", m, 100 * p / hz / w, 100 * x / hz / w, w, e }'
}

figure idle
figure busy
figure busyfull

# Start to first present, five runs.
for i in 1 2 3 4 5; do
  out=$work/once$i.out
  t0=$(now)
  "$probe" once >"$out" &
  pid=$!
  waitline "$out" drawn
  t1=$(now)
  wait "$pid" || true
  echo "start to first present: $(( (t1 - t0) / 1000000 )) ms"
done
