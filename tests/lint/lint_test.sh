#!/usr/bin/env bash
# make lint against planted faults: a tree that is clean passes, and each
# planted finding (in a script of each kind, tracked or new, named by its
# ending or by its first line) fails the run and is named.
# Usage: lint_test.sh <tools/lint.sh>
set -u
lint=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A small tree as git sees it, with one clean file of each kind.
make_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/platform/web/js" "$scratch/tree/tools" "$scratch/tree/tests/web" "$scratch/tree/platform/backends/browser"
  cd "$scratch/tree" || exit 1
  printf '#!/usr/bin/env bash\necho ok\n' > tools/ok.sh
  printf 'export const answer = 42;\n' > platform/web/js/ok.js
  printf "const FILES = ['./', @KT_SITE_FILES@];\nself.addEventListener('install', () => FILES);\n" > platform/web/sw.js.in
  printf "mergeInto(LibraryManager.library, {f: function() { return {{{ cDefine('EIO') }}}; }});\n" > platform/backends/browser/browser_library.js
  printf 'import os\nprint(os.sep)\n' > tools/ok.py
  git init -q . && git add -A
}

failed=0
# name | file | text | tracked? | what the report must name ('' for a clean run)
while IFS='|' read -r name file text tracked word; do
  make_tree
  [ -n "$file" ] && printf '%b' "$text" > "$file"
  [ "$tracked" = yes ] && git add -A
  out=$(bash "$lint" "$scratch/tree" 2>&1)
  rc=$?
  cd / || exit 1
  if [ -z "$word" ]; then
    if [ "$rc" -ne 0 ] || [[ $out != *"lint: clean"* ]]; then echo "FAIL: $name: status $rc: $out"; failed=1; fi
  elif [ "$rc" -eq 0 ] || [[ $out != *"$word"* ]]; then
    echo "FAIL: $name: status $rc, and no mention of $word: $out"
    failed=1
  fi
done <<'CASES'
a clean tree|||yes|
a shell script's unquoted word|tools/bad.sh|#!/bin/sh\nrm $1\n|yes|SC2086
a script named by its first line only|tools/run|#!/usr/bin/env bash\nrm $1\n|yes|SC2086
a new script not yet added|tools/new.sh|#!/bin/sh\nrm $1\n|no|SC2086
an unused variable in a page module|platform/web/js/bad.js|const unused = 1;\n|yes|no-unused-vars
a worklet's undefined name|platform/web/audio_worklet.js|registerProcessor('x', Nowhere);\n|yes|no-undef
the service worker's template|platform/web/sw.js.in|const FILES = [@KT_SITE_FILES@];\nlet never;\n|yes|no-unused-vars
the emscripten library|platform/backends/browser/browser_library.js|mergeInto(LibraryManager.library, {f: function() { return nothing; }});\n|yes|no-undef
the page tests' program table|tests/web/programs.js|import {x} from './y.js';\n|yes|no-unused-vars
a Python import nobody uses|tools/bad.py|import sys\n|yes|imported but unused
CASES
[ "$failed" -eq 0 ] && echo "each planted finding fails make lint and is named"
exit "$failed"
