#!/usr/bin/env bash
# Draws the program's icon again from its SVG source, after a change to it:
#   packaging/icons/qel-stowix-SIZE.png   the desktop's sizes (16 to 256)
#   app/win32/art/stowix.ico              the Windows programs' icon (16, 32, 48, 256)
# The results are kept in the tree, so that no build needs the drawing tools
# (rsvg-convert from librsvg2-bin, ImageMagick; scripts/setup.sh test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."

svg=packaging/icons/qel-stowix.svg
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "packaging/icons/qel-stowix-$size.png"
done
# ImageMagick stores the small sizes as 32-bit bitmaps with alpha, which every
# Windows reads, and 256 as PNG, as Windows expects it.
convert packaging/icons/qel-stowix-{16,32,48,256}.png app/win32/art/stowix.ico
