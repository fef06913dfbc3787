#!/usr/bin/env bash
# What a program's start costs against /bin/true, as whole processes in one
# hyperfine run: `paint --version`, and headless runs that start, draw their
# first screen and end (tuneplay without arguments; paint and tunedit DEMO on
# an empty key script, which ends them with status 3 at their first key
# read). Then the libraries each program loads at its start and the dynamic
# loader's own count (LD_DEBUG=statistics).
#   bench/startup_figures.sh [BUILD ...]   (default: build; several builds side by side)
# Needs hyperfine (tools/install-deps.sh test).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=()
for b in "${@:-$here/../build}"; do builds+=("$(realpath "$b")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../examples/KTDEMO.SND" "$work/"
cd "$work"
commands=(-n "/bin/true" "/bin/true")
for b in "${builds[@]}"; do
  name=${b#"$(dirname "$(dirname "$b")")/"}
  commands+=(-n "$name: paint --version" "$b/paint/paint --version")
  commands+=(-n "$name: tuneplay, headless, no melody" "$b/tuneplay/tuneplay")
  commands+=(-n "$name: paint, headless, first screen" "$b/paint/paint")
  commands+=(-n "$name: tunedit DEMO, headless, first screen" "$b/tunedit/tunedit DEMO")
done
uptime
KT_HEADLESS=1 KT_KEYS='' hyperfine -N -i --warmup 20 --runs 300 --export-json "$work/times.json" "${commands[@]}" \
  >/dev/null 2>&1
# Medians, and each as a multiple of /bin/true's.
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["median"]
print("| command | median (ms) | min–max (ms) | × /bin/true |")
print("|---|---:|---:|---:|")
for r in results:
    print("| %s | %.2f | %.2f–%.2f | %.2f |" % (r["command"], r["median"] * 1e3, r["min"] * 1e3, r["max"] * 1e3,
                                               r["median"] / floor))
PY
for b in "${builds[@]}"; do
  for p in paint tunedit tuneplay; do
    exe=$b/$p/$p
    stats=$(LD_DEBUG=statistics "$exe" --version 2>&1 >/dev/null | sed -n 's/.*total startup time in dynamic loader: \([0-9]*\) cycles.*/\1/p')
    echo "$exe: $(ldd "$exe" | wc -l) libraries at start (ldd), dynamic loader $stats cycles"
  done
done
uptime
