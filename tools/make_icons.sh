#!/usr/bin/env bash
# Renders the game's icon (packaging/icons/org.quenfold.Quenfold.svg, drawn from the bath's duck) to
# the PNG sizes a desktop asks for. The PNGs are committed; run this again after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
svg=packaging/icons/org.quenfold.Quenfold.svg
for size in 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "packaging/icons/org.quenfold.Quenfold-$size.png"
done
echo "icons: $(ls packaging/icons/*.png | wc -l) PNG sizes from $svg"
