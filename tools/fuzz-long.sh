#!/usr/bin/env bash
# The long fuzz runs: builds the fuzz targets, runs each for SECONDS (300 by
# default) from the seed corpus plus the corpus earlier long runs left in the
# build directory, and prints the figures of each run: executions, coverage
# (cov: code edges, ft: features), corpus size and the crashes kept.
#   tools/fuzz-long.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-300}
jobs=${JOBS:-2}

CC=clang CXX=clang++ cmake -S . -B "$build" -DKT_FUZZ=ON -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

# Every target there is: each fuzz/NAME_fuzz.cpp.
targets=()
for source in fuzz/*_fuzz.cpp; do
  name=${source#fuzz/}
  targets+=("${name%_fuzz.cpp}")
done
summary=()
status=0
for t in "${targets[@]}"; do
  log="$build/fuzz/long-$t.log"
  artifacts="$build/fuzz/artifacts/$t"
  flags=()
  [ -f "fuzz/$t.flags" ] && read -r -a flags <"fuzz/$t.flags"
  [ -f "fuzz/$t.dict" ] && flags+=(-dict="$PWD/fuzz/$t.dict")
  echo "== fuzz_$t for ${seconds}s (log: $log)" >&2
  if ! KT_FUZZ_CORPUS="$build/fuzz/long-corpus/$t" fuzz/run_fuzz.sh "$build/fuzz/fuzz_$t" "fuzz/corpus/$t" \
      "$seconds" "$artifacts" "${flags[@]}" >"$log" 2>&1; then
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+[[:space:]].*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")
  crashes=$(find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  summary+=("| fuzz_$t | ${seconds} s | ${execs:-?} | ${rate:-?} | ${cov:-?} | ${ft:-?} | ${corp:-?} | $crashes |")
done

echo "| target | time | executions | per second | cov | ft | corpus (inputs/size) | crashes kept |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${summary[@]}"
exit $status
