#!/usr/bin/env bash
# make lint: every shell script through shellcheck, the page's JavaScript
# through ESLint (pinned in tools/lint/, installed there by tools/install-deps.sh),
# and the Python through pyflakes (Debian's python3-pyflakes). Each must be clean; the first that is not
# fails the run, after all three have said what they found.
# Usage: tools/lint.sh [source root]
set -u
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "${1:-$here/..}" && pwd)
cd "$top" || exit 2
failed=0

# The tracked files, and those about to be (a new script is linted before its commit).
files() { git ls-files --cached --others --exclude-standard "$@"; }

# Shell: *.sh and any file whose first line starts a shell.
mapfile -t shells < <(files | while read -r f; do
  [ -f "$f" ] || continue
  case "$f" in
    *.sh) echo "$f" ;;
    *.py|*.js|*.cpp|*.h|*.md|*.txt|*.png|*.SND|*.json) ;;
    *) head -n 1 "$f" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)' && echo "$f" ;;
  esac
done)
echo "shellcheck: ${#shells[@]} scripts"
shellcheck "${shells[@]}" || failed=1

# JavaScript: the page's modules, its worklet and service worker, the
# emscripten library of the browser backend, the page tests' program table.
# The two templates lose their build-time parts first: sw.js.in its file
# list, browser_library.js emscripten's {{{ }}} macros.
eslint=$here/lint/node_modules/.bin/eslint
config=$here/lint/eslint.config.mjs
if [ ! -x "$eslint" ]; then
  echo "eslint: not installed in tools/lint/ (tools/install-deps.sh test, or make deps, installs it)"
  failed=1
else
  mapfile -t scripts < <(files 'platform/web/*.js' 'tests/web/*.js')
  echo "eslint: ${#scripts[@]} files and 2 templates"
  "$eslint" --config "$config" --max-warnings 0 "${scripts[@]}" || failed=1
  sed 's/@KT_SITE_FILES@//' platform/web/sw.js.in |
    "$eslint" --config "$config" --max-warnings 0 --stdin --stdin-filename platform/web/sw.js || failed=1
  sed -E 's/\{\{\{[^}]*\}\}\}/0/g' platform/backends/browser/browser_library.js |
    "$eslint" --config "$config" --max-warnings 0 --stdin --stdin-filename platform/backends/browser/browser_library.js ||
    failed=1
fi

# Python.
mapfile -t pythons < <(files '*.py')
echo "pyflakes: ${#pythons[@]} files"
/usr/bin/python3 -m pyflakes "${pythons[@]}" || failed=1

[ "$failed" -eq 0 ] && echo "lint: clean"
exit "$failed"
