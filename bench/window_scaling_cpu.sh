#!/bin/bash
# CPU share of paint's demonstration (program and X server) in a window on
# a private Xvfb (1600x1200) under evilwm: by the way the window is drawn
# (its surface, or one of SDL's renderers as SDL_RENDER_DRIVER names it), by
# scaling (whole numbers or KT_SCALING=sharp) and by size (640x480 is scale
# 1, 1280x960 scale 2, full the whole 1600x1200 screen).
# Usage: bench/window_scaling_cpu.sh [build folder, default build] [seconds, default 5]
#   DRAWN="surface software opengl opengles2" SCALINGS="integer sharp" SIZES="640x480 1280x960 full"
set -euo pipefail
BUILD=${1:-build}
SECONDS_PER=${2:-5}
DRAWN=${DRAWN:-surface software opengl opengles2}
SCALINGS=${SCALINGS:-integer sharp}
SIZES=${SIZES:-640x480 1280x960 full}
PAINT=$(realpath "$BUILD/paint/paint")
for tool in Xvfb evilwm xdotool; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

measure() {  # drawn by, scaling, size (WxH or full)
  Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp >"$WORK/display" 2>/dev/null &
  local xvfb=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  DISPLAY=:$(head -1 "$WORK/display")
  export DISPLAY
  evilwm -fn fixed >/dev/null 2>&1 &
  local wm=$!
  sleep 0.5
  local renderer=()
  [ "$1" = surface ] || renderer=(SDL_RENDER_DRIVER="$1")
  env "${renderer[@]}" SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$WORK/state" KT_SCALING="$2" "$PAINT" \
    >/dev/null 2>"$WORK/stderr" &
  local paint=$!
  local window
  window=$(xdotool search --sync --name '^paint$' | head -1)
  if [ "$3" = full ]; then xdotool windowfocus "$window" key F11; else read -r width height <<< "${3/x/ }"; xdotool windowsize "$window" "$width" "$height"; fi
  sleep 1
  local p0 x0 t0 p1 x1 t1
  p0=$(ticks $paint); x0=$(ticks $xvfb); t0=$(date +%s%N)
  sleep "$SECONDS_PER"
  p1=$(ticks $paint); x1=$(ticks $xvfb); t1=$(date +%s%N)
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) -v hz="$hz" -v row="| $1 | $2 | $3 |" -v load="$load" \
    'BEGIN { w = t / 1e9; printf "%s %.1f %% | %.1f %% | %s |\n", row, 100 * p / hz / w, 100 * x / hz / w, load }'
  kill $paint $wm $xvfb
  wait $paint $wm $xvfb 2>/dev/null || true
  if grep -q . "$WORK/stderr"; then echo "  ($1: $(head -1 "$WORK/stderr"))"; fi
  rm -f "$WORK/display"
}

echo "| drawn by | scaling | window | paint | Xvfb | load |"
echo "|---|---|---|---|---|---|"
for drawn in $DRAWN; do
  for scaling in $SCALINGS; do
    for size in $SIZES; do measure "$drawn" "$scaling" "$size"; done
  done
done
