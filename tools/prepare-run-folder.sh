#!/usr/bin/env bash
# The folder `make run` starts the programs in: made on the first run with
# copies of the examples, and left alone after that, so that saves in it
# never touch the tracked files.
#   tools/prepare-run-folder.sh FOLDER EXAMPLES
set -euo pipefail
folder=$1
examples=$2
[ -d "$folder" ] && exit 0
mkdir -p "$folder.new"
cp -Rp "$examples"/. "$folder.new"/
mv "$folder.new" "$folder"
echo "Made $folder with copies of $examples; the programs run there." >&2
