#!/usr/bin/env bash
# The speaker's rendering against sox's plain square wave: each of the three
# 180 s melodies of this folder rendered to a WAV by `tuneplay` headless
# (KT_SOUND_WAV) and by the sox command beside it, timed in one hyperfine run.
#   bench/speaker/speaker_vs_sox.sh [TUNEPLAY] [RUNS]
# TUNEPLAY defaults to build/tuneplay/tuneplay, RUNS to 10. Needs sox and
# hyperfine (tools/install-deps.sh test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tuneplay=$(realpath "${1:-$here/../../build/tuneplay/tuneplay}")
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/KT*.SND "$here"/*.sox.sh "$work"/
cd "$work"
commands=()
for m in LOW MIXED HIGH; do
  commands+=(-n "tuneplay $m" "env KT_HEADLESS=1 KT_SOUND_WAV=$work/$m.wav $tuneplay $m")
  commands+=(-n "sox $m" "$work/$m.sox.sh $work/$m-sox.wav")
done
uptime
hyperfine -N --warmup 1 --runs "$runs" --export-markdown "$work/times.md" "${commands[@]}" >/dev/null
cat "$work/times.md"
# The same sample count from both: 180 s at 48000 Hz.
for m in LOW MIXED HIGH; do
  echo "$m: tuneplay $(soxi -s "$m.wav") samples, sox $(soxi -s "$m-sox.wav")"
done
uptime
