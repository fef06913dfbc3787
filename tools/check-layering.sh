#!/usr/bin/env bash
# The programs reach the machine only through platform/: no file outside it may include SDL.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
hits=$(grep -rn -E '#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL' "$top/paint" "$top/tunedit" "$top/tuneplay" "$top/tools" "$top/fuzz" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "SDL included above the platform layer:"
  echo "$hits"
  exit 1
fi
echo "no SDL above platform/"
