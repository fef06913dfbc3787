#!/usr/bin/env bash
# The boundary against planted program files. Two things keep it: the scan
# (tools/check-layering.sh: includes and calls) and the compiler (the header
# that the build forces into program code, platform/forbidden.h). Each case
# plants one file and says what each of them must make of it.
# Usage: check_layering_test.sh <source root> <compilers> <folder>=<options>...
#   compilers: the C++ compilers to try, separated by '|' (empty ones skipped)
#   <folder>=<options>: the compile options of a target built from that
#   folder, separated by '|' (as CMake holds them); a folder may come twice.
set -u
top=$1
IFS='|' read -ra compilers <<< "$2"
shift 2
check=$top/tools/check-layering.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

declare -A targets  # folder -> the indices of its option sets
options=()
for pair in "$@"; do
  folder=${pair%%=*}
  i=0
  while [ "$i" -lt "${#options[@]}" ] && [ "${options[$i]}" != "${pair#*=}" ]; do i=$((i + 1)); done
  [ "$i" -lt "${#options[@]}" ] || options+=("${pair#*=}")
  [[ " ${targets[$folder]:-} " == *" $i "* ]] || targets[$folder]+=" $i"
done

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Compiles file as a target with option set i does, or with mode -E only
# preprocesses it (where a poisoned name is refused); the compiler's words in $out.
compile_as() {
  local cxx=$1 i=$2 file=$3 mode=$4 opt
  local -a args=()
  IFS='|' read -ra opts <<< "${options[$i]}"
  for opt in "${opts[@]}"; do
    if [[ $opt == SHELL:* ]]; then
      read -ra words <<< "${opt#SHELL:}"
      args+=("${words[@]}")
    elif [ -n "$opt" ]; then
      args+=("$opt")
    fi
  done
  out=$("$cxx" -std=c++20 "$mode" "${args[@]}" -I"$top" "$file" 2>&1 >/dev/null)
}

# folder | file text | scan: "ok", "-" (not its job) or a piece of its refusal
#        | build: "ok", "-" (not its job) or the name the compiler must refuse
cases=(
  'paint|#include <string>\n#include "platform/platform.h"\n#include "platform/bgi.h"\n#include "platform/bitmap.h"\n#include "paint/panels.h"\nint f() { return 1; }|ok|ok'
  'tunedit|#include "melody/melody_file.h"\n// getenv("HOME") in a comment is no call\n|ok|ok'
  'tunedit|#include <cstdio>\n#include <cstdlib>\n#include <memory>\n#include <chrono>\n#include <sstream>\n#include <algorithm>\nint f(char* b, int n) { std::snprintf(b, 8, "%d", n); return std::abs(n); }|ok|ok'
  'paint|#include "platform/seam/backend.h"|includes "platform/seam/backend.h"|-'
  'tunedit|#include "platform/process/settings.h"|includes "platform/process/settings.h"|-'
  'tuneplay|#include "platform/sound/speaker.h"|includes "platform/sound/speaker.h"|-'
  'convert|#include "platform/pictures/desktop/png_libpng.cpp"|includes "platform/pictures/desktop/png_libpng.cpp"|-'
  'paint|#include "../platform/raster/raster.h"|includes "../platform/raster/raster.h"|-'
  'melody|#include "platform/graph_result.h"|includes "platform/graph_result.h"|-'
  'paint|#include "melody/melody_file.h"|includes "melody/melody_file.h"|-'
  'melody|#include "tunedit/naming.h"|includes "tunedit/naming.h"|-'
  'tuneplay|#include <unistd.h>|includes <unistd.h>|-'
  'tunedit|#include <SDL2/SDL.h>|includes <SDL2/SDL.h>|-'
  'paint|const char* h = std::getenv("HOME");|calls getenv(|getenv'
  'tunedit|void f() { std::fprintf(stderr, "x"); }|calls stderr|fprintf'
  'tuneplay|void f() { std::printf("x"); }|calls printf(|printf'
  'melody|void f() { FILE* f = fopen("x", "r"); }|calls fopen(|fopen'
  'paint|void f() { std::exit(3); }|calls exit(|exit'
  'tunedit|void f() { std::cerr << 1; }|calls cerr|cerr'
  'paint|#include <fstream>\nvoid save() { std::ofstream out("picture.txt"); out << 1; }|-|ofstream'
  'paint|#include <filesystem>\nvoid drop() { std::filesystem::remove("picture.txt"); }|-|filesystem'
  'paint|#include <cstdlib>\nint print() { return std::system("lpr picture.txt"); }|-|system'
)
compiles=0
for c in "${cases[@]}"; do
  IFS='|' read -r dir text scan build <<< "$c"
  rm -rf "${scratch:?}"/*
  mkdir -p "$scratch/$dir"
  file=$scratch/$dir/planted.cpp
  printf '%b\n' "$text" > "$file"

  if [ "$scan" != - ]; then
    out=$(bash "$check" "$scratch" 2>&1)
    rc=$?
    if [ "$scan" = ok ]; then
      [ "$rc" -eq 0 ] || fail "the scan refused $dir/planted.cpp: $out"
    elif [ "$rc" -eq 0 ] || [[ $out != *"$scan"* ]] || [[ $out != *"$dir/planted.cpp:"* ]]; then
      fail "the scan on $dir/planted.cpp (expected '$scan'), status $rc: $out"
    fi
  fi

  [ "$build" = - ] && continue
  [ -n "${targets[$dir]:-}" ] || { fail "no compile options given for $dir/"; continue; }
  for cxx in "${compilers[@]}"; do
    [ -n "$cxx" ] || continue
    for i in ${targets[$dir]}; do
      if [ "$build" = ok ]; then compile_as "$cxx" "$i" "$file" -fsyntax-only; else compile_as "$cxx" "$i" "$file" -E; fi
      rc=$?
      compiles=$((compiles + 1))
      if [ "$build" = ok ]; then
        [ "$rc" -eq 0 ] || fail "$cxx refused $dir/planted.cpp: $out"
      # g++ names the poisoned identifier; clang shows the line under its message.
      elif [ "$rc" -eq 0 ] || [[ $out != *"planted.cpp:"*poisoned* ]] || [[ $out != *"$build"* ]]; then
        fail "$cxx on $dir/planted.cpp (expected '$build' refused as poisoned), status $rc: $out"
      fi
    done
  done
done
[ "$failed" -eq 0 ] && echo "all ${#cases[@]} cases as expected ($compiles compiles)"
exit "$failed"
