#!/usr/bin/env bash
# Takes the AppStream screenshots (packaging/screenshots/, named in the metainfo) offscreen: the menu,
# the bath and the shop after a moment of play, at the portrait window size (450 x 800). No display
# is needed. Run after a build; the pictures are committed.
#   bash tools/make_screenshots.sh [path/to/quenfold]
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/default/src/app/quenfold}"
out=packaging/screenshots
mkdir -p "$out"
for scene in menu bath shop; do
  "$game" --scene "$scene" --size 450x800 --screenshot "$out/$scene.png" --after 2 >/dev/null
  echo "screenshot: $out/$scene.png"
done
