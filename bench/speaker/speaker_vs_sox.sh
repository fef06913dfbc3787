#!/usr/bin/env bash
# The speaker's rendering against sox's plain square wave: each of the three
# 180 s melodies of this folder rendered to a WAV by `tuneplay` headless
# (KT_SOUND_WAV) and by the sox command beside it, timed in one hyperfine run.
#   bench/speaker/speaker_vs_sox.sh [[NAME=]TUNEPLAY ...] [-- RUNS]
# TUNEPLAY defaults to build/tuneplay/tuneplay (several are timed side by
# side), RUNS to 10. Needs sox and hyperfine (tools/install-deps.sh test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
players=()
runs=10
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    runs=$2
    break
  fi
  players+=("$1")
  shift
done
[ ${#players[@]} -gt 0 ] || players=("tuneplay=$here/../../build/tuneplay/tuneplay")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/KT*.SND "$here"/*.sox.sh "$work"/
commands=()
for m in LOW MIXED HIGH; do
  for p in "${players[@]}"; do
    name=tuneplay
    [[ $p == *=* ]] && name=${p%%=*} && p=${p#*=}
    commands+=(-n "$name $m" "env KT_HEADLESS=1 KT_SOUND_WAV=$work/$name-$m.wav $(realpath "$p") $m")
  done
  commands+=(-n "sox $m" "$work/$m.sox.sh $work/sox-$m.wav")
done
cd "$work"
uptime
hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/times.json" "${commands[@]}" >/dev/null 2>&1
# Medians, and each melody's renderings as a multiple of sox's.
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
sox = {r["command"].split()[-1]: r["median"] for r in results if r["command"].startswith("sox ")}
print("| command | median (s) | min–max (s) | × sox |")
print("|---|---:|---:|---:|")
for r in results:
    melody = r["command"].split()[-1]
    print("| %s | %.3f | %.3f–%.3f | %.2f |" % (r["command"], r["median"], r["min"], r["max"], r["median"] / sox[melody]))
PY
# The same sample count from all: 180 s at 48000 Hz.
for f in *.wav; do echo "$f: $(soxi -s "$f") samples"; done
uptime
