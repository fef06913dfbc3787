#!/usr/bin/env bash
# Makes the page's maskable icon and Apple touch icon from its icon-512.png,
# with ImageMagick: the maskable one holds the picture inside the central
# circle that any mask keeps (80 % of the side), on black to the edges.
#   tools/make-web-icons.sh
set -euo pipefail
web=$(cd "$(dirname "$0")/../platform/web" && pwd)
convert "$web/icon-512.png" -filter Box -resize 288x288 -background black -gravity center -extent 512x512 \
  -strip -colors 64 "PNG8:$web/icon-maskable-512.png"
convert "$web/icon-512.png" -filter Box -resize 180x180 -strip -colors 64 "PNG8:$web/icon-180.png"
ls -l "$web"/icon-maskable-512.png "$web"/icon-180.png
