#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from the seed corpus in the
# repository. New inputs go to a working corpus, temporary unless
# KT_FUZZ_CORPUS names one to keep, so the repository is never changed; a
# crash is kept in the artifact directory. An input that runs a minute is a
# hang: the slowest honest ones (thousands of prints of 600 notes) take ten
# seconds.
#   run_fuzz.sh TARGET SEED_CORPUS SECONDS ARTIFACT_DIR [libFuzzer flags...]
set -euo pipefail
target=$1 seeds=$2 seconds=$3 artifacts=$4
shift 4
mkdir -p "$artifacts"
# The targets work in a directory of their own: every path absolute.
seeds=$(realpath "$seeds") artifacts=$(realpath "$artifacts")

if [ -n "${KT_FUZZ_CORPUS:-}" ]; then
  mkdir -p "$KT_FUZZ_CORPUS"
  work=$(realpath "$KT_FUZZ_CORPUS")
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/ktfuzz.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$work" "$seeds"
