#!/usr/bin/env bash
# Every C++ source of the tree keeps the style of .clang-format.
#   check-format.sh [source root]         lists the files that drift; exits 1 if any
#   check-format.sh --fix [source root]   formats them in place (make format)
set -u
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "clang-format is not installed (Debian: clang-format)" >&2
  exit 2
fi

mapfile -d '' files < <(cd "$top" && find platform paint tunedit tuneplay melody convert tests bench fuzz tools \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
cd "$top" || exit 2
if [ "$fix" -eq 1 ]; then
  "$format" -i "${files[@]}"
  exit $?
fi
drift=()
for f in "${files[@]}"; do
  "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || drift+=("$f")
done
if [ ${#drift[@]} -gt 0 ]; then
  printf '%s\n' "${drift[@]}"
  echo "${#drift[@]} file(s) drift from .clang-format ($("$format" --version)); make format mends them"
  exit 1
fi
echo "${#files[@]} sources keep the style of .clang-format"
