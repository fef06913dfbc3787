#!/usr/bin/env bash
# A folder the build needs and that is missing stops the configuration with
# a message naming it. The top CMakeLists.txt alone, without a single one of
# its folders, must stop at the first: platform/.
# Usage: missing_folder_test.sh <source root> <cmake>
set -u
top=$1
cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/src"
cp "$top/CMakeLists.txt" "$scratch/src/"
out=$("$cmake" -S "$scratch/src" -B "$scratch/build" -DKT_BUILD_TESTS=OFF -DKT_BUILD_BENCH=OFF 2>&1)
rc=$?
if [ "$rc" -eq 0 ] || [[ $out != *"The build needs the folder platform/"* ]]; then
  echo "FAIL: configuring without platform/ gave status $rc:"
  echo "$out"
  exit 1
fi
echo "a missing folder stops the configuration and is named"
