#!/usr/bin/env bash
# The format check against a small tree: a formatted file passes, a drifting
# one is named, and a fenced table keeps its columns.
set -u
check=$1
root=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/.clang-format" "$scratch/"
mkdir -p "$scratch/paint"
failed=0

printf 'int f() { return 1; }\n' > "$scratch/paint/kept.cpp"
printf '// clang-format off\nconst int kTable[] = {\n    1,   2,\n    30,  4,\n};\n// clang-format on\n' > "$scratch/paint/fenced.cpp"
out=$(bash "$check" "$scratch" 2>&1) || { echo "FAIL: formatted files refused: $out"; failed=1; }

printf 'int  g( ){return 2;}\n' > "$scratch/paint/drift.cpp"
out=$(bash "$check" "$scratch" 2>&1)
rc=$?
if [ "$rc" -ne 1 ] || [[ $out != *"paint/drift.cpp"* ]] || [[ $out == *"kept.cpp"* ]]; then
  echo "FAIL: a drifting file, status $rc: $out"
  failed=1
fi

bash "$check" --fix "$scratch" >/dev/null 2>&1
[ "$(cat "$scratch/paint/drift.cpp")" = "int g() { return 2; }" ] || { echo "FAIL: --fix left: $(cat "$scratch/paint/drift.cpp")"; failed=1; }
grep -q '    1,   2,' "$scratch/paint/fenced.cpp" || { echo "FAIL: --fix reflowed a fenced table"; failed=1; }
[ "$failed" -eq 0 ] && echo "the format check passes, names and mends as it should"
exit "$failed"
