#!/usr/bin/env bash
# Draws the desktop icons of paint and tunedit from their own screens: a
# headless run with a snap: token, a 128×128 corner of the screen, and
# ImageMagick for the 48, 128 and 256 pixel PNGs in dist/icons/.
#   tools/make-icons.sh [BUILD]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out=$top/dist/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# paint: the colour buttons beside the demonstration's shapes.
KT_HEADLESS=1 KT_SEED=7 KT_KEYS="pause:3000 snap:$work/paint.png x F4 Left Esc" "$build/paint/paint"

# tunedit: a new melody of 60 notes on a sine, by the editor's own keys.
keys=""
for i in $(seq 0 59); do
  keys="$keys Up*$(awk -v i="$i" 'BEGIN { printf "%d", 30 + 28 * sin(i / 4) }') Right"
done
(cd "$work" && KT_HEADLESS=1 KT_KEYS="$keys Home snap:$work/tunedit.png Esc" "$build/tunedit/tunedit" ICON)

crop() {  # program, geometry
  convert "$work/$1.png" -crop "$2" +repage "$out/ktsuite-$1-128.png"
  convert "$out/ktsuite-$1-128.png" -filter Point -resize 256x256 "$out/ktsuite-$1-256.png"
  convert "$out/ktsuite-$1-128.png" -filter Box -resize 48x48 "$out/ktsuite-$1-48.png"
}
crop paint 128x128+0+0
crop tunedit 128x128+0+352
# No dates or other chunks that change from run to run.
for f in "$out"/*.png; do mogrify -strip "$f"; done
ls "$out"
