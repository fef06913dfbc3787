#!/usr/bin/env bash
# The layering check against small trees: each case plants one program file
# and says whether the check must refuse it, and what the refusal names.
set -u
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
# folder | file text | expected: "ok" or a piece of the refusal
cases=(
  'paint|#include <string>\n#include "platform/platform.h"\n#include "platform/bgi.h"\n#include "paint/panels.h"\nint f() { return 1; }|ok'
  'tunedit|#include "melody/melody_file.h"\n// getenv("HOME") in a comment is no call\n|ok'
  'paint|#include "platform/backend.h"|includes "platform/backend.h"'
  'paint|#include "melody/melody_file.h"|includes "melody/melody_file.h"'
  'melody|#include "tunedit/naming.h"|includes "tunedit/naming.h"'
  'tuneplay|#include <unistd.h>|includes <unistd.h>'
  'tunedit|#include <SDL2/SDL.h>|includes <SDL2/SDL.h>'
  'paint|const char* h = std::getenv("HOME");|calls getenv('
  'tunedit|void f() { std::fprintf(stderr, "x"); }|calls stderr'
  'tuneplay|void f() { std::printf("x"); }|calls printf('
  'melody|void f() { FILE* f = fopen("x", "r"); }|calls fopen('
  'paint|void f() { std::exit(3); }|calls exit('
  'tunedit|void f() { std::cerr << 1; }|calls cerr'
)
for c in "${cases[@]}"; do
  IFS='|' read -r dir text expect <<< "$c"
  rm -rf "$scratch"/*
  mkdir -p "$scratch/$dir"
  printf '%b\n' "$text" > "$scratch/$dir/planted.cpp"
  out=$(bash "$check" "$scratch" 2>&1)
  rc=$?
  if [ "$expect" = ok ]; then
    [ "$rc" -eq 0 ] || { echo "FAIL: $dir/planted.cpp refused: $out"; failed=1; }
  elif [ "$rc" -eq 0 ] || [[ $out != *"$expect"* ]] || [[ $out != *"$dir/planted.cpp:"* ]]; then
    echo "FAIL: $dir/planted.cpp (expected '$expect'), status $rc: $out"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "all ${#cases[@]} cases as expected"
exit "$failed"
