#!/usr/bin/env bash
# The import of a MIDI file of 16 MB, the converter's largest, as a whole
# process: its wall time and its peak memory (the maximum resident set size
# of /usr/bin/time), the median of RUNS runs, for each build given.
#   bench/midi/import_figures.sh [BUILD ...]   (default: build; RUNS=5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=()
for b in "${@:-$here/../../build}"; do builds+=("$(realpath "$b")"); done
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_big_midi.py" "$work/big.mid"
cd "$work"
uptime
echo "input: $(stat -c %s big.mid) bytes"
for b in "${builds[@]}"; do
  for ((i = 0; i < runs; ++i)); do
    /usr/bin/time -f "%e %M" -o "$work/time.$i" "$b/convert/ktsuite-convert" big.mid KTBIG.SND 2>/dev/null
  done
  python3 - "$b" "$work" "$runs" <<'PY'
import statistics
import sys
build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
rows = [open('%s/time.%d' % (work, i)).read().split() for i in range(runs)]
wall = statistics.median(float(r[0]) for r in rows)
peak = statistics.median(int(r[1]) for r in rows) / 1024
print('%s: %.2f s wall, %.0f MB peak (median of %d)' % (build, wall, peak, runs))
PY
done
