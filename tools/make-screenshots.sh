#!/usr/bin/env bash
# Makes the README's pictures of both editors with the headless snap: of a key script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/examples/KTDEMO.SND" "$work/"
cd "$work"
export KT_HEADLESS=1 KT_SEED=3
KT_KEYS='x F1 Up*3 Esc F2 Down*5 Esc F4 Right*5 Esc F5 Left*150 Up*120 Enter Right*120 Down*90 Enter Esc
         F1 Up*2 Esc F4 Left*3 Esc F5 Right*80 Enter Right*60 Down*10 Enter Esc
         F1 Up*4 Esc F4 Right Esc F5 Down*60 Enter Right*30 Up*10 Enter Down*40 Enter Esc
         F1 Up*3 Esc F4 Left*2 Esc F5 Left*200 Down*20 Enter Right*120 Down*30 Enter Esc
         F1 Up*5 Esc F4 Right*3 Esc F5 Left*100 Up*200 Enter Right*60 Down*40 Enter Esc
         snap:'"$top"'/docs/paint.png F4 Right*3 Esc' "$build/paint/paint"
KT_KEYS='Right*61 Up*3 snap:'"$top"'/docs/tunedit.png Esc' "$build/tunedit/tunedit" DEMO
