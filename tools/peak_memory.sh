#!/usr/bin/env bash
# Peak resident memory of the game in each scene of content/build.json (and any scene named on the
# command line): each scene is drawn offscreen by the real renderer for three seconds from a fresh
# data folder, and /usr/bin/time reports the process's largest resident set. Prints a table in MB and
# fails when a scene passes the target.
#   bash tools/peak_memory.sh [--target MB] [extra scenes...]
set -euo pipefail
cd "$(dirname "$0")/.."
target_mb=150
if [[ "${1:-}" == "--target" ]]; then target_mb=$2; shift 2; fi
game=build/default/src/app/quenfold
[[ -x "$game" ]] || { echo "build the game first: cmake --preset default && cmake --build --preset default"; exit 2; }
scenes=$(python3 -c 'import json; print(" ".join(json.load(open("content/build.json"))["scenes"]))')
over=0
printf '%-28s %10s\n' scene "peak MB"
for scene in $scenes "$@"; do
  data=$(mktemp -d)
  /usr/bin/time -o "$data.peak" -f '%M' "$game" --scene "$scene" --data-dir "$data" --screenshot "$data/shot.png" --after 3 >/dev/null 2>&1 || true
  kb=$(tail -n 1 "$data.peak")
  rm -rf "$data" "$data.peak"
  mb=$((kb / 1024))
  printf '%-28s %10s\n' "$scene" "$mb"
  (( mb <= target_mb )) || over=1
done
(( over == 0 )) || { echo "some scene passes the ${target_mb} MB target"; exit 1; }
