#!/bin/bash
# CPU share of paint's demonstration (program and X server) in a window on
# a private Xvfb under evilwm, by scaling and window size: the cost of
# KT_SCALING=sharp against whole-number scaling.
# Usage: bench/window_scaling_cpu.sh [build folder, default build] [seconds, default 5]
set -euo pipefail
BUILD=${1:-build}
SECONDS_PER=${2:-5}
PAINT=$(realpath "$BUILD/paint/paint")
for tool in Xvfb evilwm xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

measure() {  # scaling, size (WxH or full)
  Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp >"$WORK/display" 2>/dev/null &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$WORK/display")
  evilwm -fn fixed >/dev/null 2>&1 &
  local wm=$!
  sleep 0.5
  SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$WORK/state" KT_SCALING=$1 "$PAINT" >/dev/null 2>&1 &
  local paint=$!
  local window
  window=$(xdotool search --sync --name '^paint$' | head -1)
  if [ "$2" = full ]; then xdotool windowfocus "$window" key F11; else xdotool windowsize "$window" ${2/x/ }; fi
  sleep 1
  local p0 x0 p1 x1
  p0=$(ticks $paint); x0=$(ticks $xvfb)
  sleep "$SECONDS_PER"
  p1=$(ticks $paint); x1=$(ticks $xvfb)
  echo "| $1 | $2 | $(( (p1 - p0) * 100 / (hz * SECONDS_PER) )) % | $(( (x1 - x0) * 100 / (hz * SECONDS_PER) )) % |"
  kill $paint $wm $xvfb
  wait $paint $wm $xvfb 2>/dev/null || true
  rm -f "$WORK/display"
}

echo "| scaling | window | paint | Xvfb |"
echo "|---|---|---|---|"
for scaling in integer sharp; do
  for size in 1000x700 full; do measure $scaling $size; done
done
