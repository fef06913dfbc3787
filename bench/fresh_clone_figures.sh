#!/usr/bin/env bash
# What a newcomer waits for: a fresh clone of this repository's HEAD, then
# `make run` until paint's window is on a private Xvfb (with a window manager),
# then `make test` end to end. The packages are taken as installed.
#   bench/fresh_clone_figures.sh [run|test|both]
set -euo pipefail
what=${1:-both}
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d /tmp/ktsuite-fresh.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
git clone -q "$src" "$scratch/ktsuite"
cd "$scratch/ktsuite"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

if [ "$what" != test ]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  xvfb=$!
  until [ -s "$scratch/display" ]; do sleep 0.05; done
  export DISPLAY=":$(head -1 "$scratch/display")"
  evilwm >/dev/null 2>&1 &
  wm=$!
  start=$(now)
  setsid make run >"$scratch/run.log" 2>&1 &
  make_pid=$!
  xdotool search --sync --onlyvisible --name '^paint$' >/dev/null
  end=$(now)
  echo "make run to the first window: $(seconds "$start" "$end") s"
  kill -- "-$make_pid" 2>/dev/null || true
  wait "$make_pid" 2>/dev/null || true
  kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  unset DISPLAY
fi

if [ "$what" != run ]; then
  start=$(now)
  if make test >"$scratch/test.log" 2>&1; then result=passed; else result=FAILED; fi
  end=$(now)
  echo "make test end to end: $(seconds "$start" "$end") s ($result; $(grep -c 'tests passed' "$scratch/test.log") ctest runs)"
  [ "$result" = passed ] || tail -40 "$scratch/test.log"
fi
