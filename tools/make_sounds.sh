#!/usr/bin/env bash
# Generates the game's sound clips with sox and oggenc into content/audio/. The results are
# committed; run this again only after changing a recipe.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# make NAME SOX_SYNTH_ARGS...: renders a mono 22 kHz clip and encodes it as OGG Vorbis.
make() {
  local out=content/audio/$1.ogg; shift
  mkdir -p "$(dirname "$out")"
  sox -n -r 22050 -c 1 -b 16 -e signed-integer "$tmp/clip.wav" "$@"
  oggenc -Q -q 2 "$tmp/clip.wav" -o "$out"
  echo "made $out"
}

make sample/quack synth 0.25 sine 700-400 fade 0.01 0.25 0.08 vol 0.6
