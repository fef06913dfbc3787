#!/usr/bin/env bash
# What a newcomer waits for: a fresh clone of this repository's HEAD, then
# `make run` until paint's window is on a private Xvfb (with a window manager),
# then `make test` end to end. The packages are taken as installed.
#   bench/fresh_clone_figures.sh [run|test|both] [REF]   (REF: a branch or commit, default HEAD)
set -euo pipefail
what=${1:-both}
ref=${2:-HEAD}
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d /tmp/ktsuite-fresh.XXXXXX)
started=()  # what this script started, ended on the way out
finish() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -z "${make_pid:-}" ] || kill -- "-$make_pid" 2>/dev/null || true  # make run's whole session
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
git clone -q "$src" "$scratch/ktsuite"
cd "$scratch/ktsuite"
git checkout -q "$(git -C "$src" rev-parse "$ref")"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

if [ "$what" != test ]; then
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  xvfb=$!
  started+=("$xvfb")
  until [ -s "$scratch/display" ]; do sleep 0.05; done
  DISPLAY=":$(head -1 "$scratch/display")"
  export DISPLAY
  evilwm >/dev/null 2>&1 &
  wm=$!
  started+=("$wm")
  start=$(now)
  setsid /usr/bin/time -f '%U %S' -o "$scratch/run.cpu" make run >"$scratch/run.log" 2>&1 &
  make_pid=$!
  # A search can fail while windows come and go; ask again until paint's is there.
  window=""
  until [ -n "$window" ]; do
    if ! kill -0 "$make_pid" 2>/dev/null; then
      echo "make run ended before paint's window came:" >&2
      tail -20 "$scratch/run.log" >&2
      exit 1
    fi
    sleep 0.05
    window=$(xdotool search --onlyvisible --name '^paint$' 2>/dev/null | head -1) || window=""
  done
  end=$(now)
  # Ending paint ends make run, and time then reports the CPU the build took.
  kill "$(xdotool getwindowpid "$window")"
  wait "$make_pid" 2>/dev/null || true
  make_pid=""
  cpu=$(tail -1 "$scratch/run.cpu" | awk '{ printf "%.0f", $1 + $2 }')
  echo "make run to the first window: $(seconds "$start" "$end") s, $cpu s of CPU (load $(cut -d' ' -f1 /proc/loadavg))"
  kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  unset DISPLAY
fi

if [ "$what" != run ]; then
  start=$(now)
  if /usr/bin/time -f '%U %S' -o "$scratch/test.cpu" make test >"$scratch/test.log" 2>&1; then result=passed; else result=FAILED; fi
  end=$(now)
  cpu=$(tail -1 "$scratch/test.cpu" | awk '{ printf "%.0f", $1 + $2 }')
  echo "make test end to end: $(seconds "$start" "$end") s, $cpu s of CPU (load $(cut -d' ' -f1 /proc/loadavg); $result; $(grep -c 'tests passed' "$scratch/test.log") ctest runs)"
  [ "$result" = passed ] || tail -40 "$scratch/test.log"
fi
