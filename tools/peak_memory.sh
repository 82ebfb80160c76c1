#!/usr/bin/env bash
# Peak resident memory of the game in each scene of content/build.json (and any scene named on the
# command line), each from a fresh data folder, drawn offscreen by the real renderer: first left idle
# for three seconds (the game itself), then played for --play seconds (default 60, at 60 frames a
# second) by the monkey soak's random child (quenfold-monkey --offscreen --stay: when the game leaves
# the scene, it is brought back a second later). /usr/bin/time reports each process's largest
# resident set. Prints a table in MB and fails when a scene passes the target (either column).
#   bash tools/peak_memory.sh [--target MB] [--play SECONDS] [--seed N] [extra scenes...]
set -euo pipefail
cd "$(dirname "$0")/.."
target_mb=150
play_s=60
seed=1
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --target) target_mb=$2; shift 2 ;;
    --play) play_s=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
done
game=build/default/src/app/quenfold
monkey=build/default/src/app/quenfold-monkey
[[ -x "$game" && -x "$monkey" ]] || { echo "build the game first: cmake --preset default && cmake --build --preset default"; exit 2; }
scenes=$(python3 -c 'import json; print(" ".join(json.load(open("content/build.json"))["scenes"]))')
over=0
printf '%-28s %12s %16s\n' scene "idle 3 s MB" "played ${play_s} s MB"
for scene in $scenes "$@"; do
  data=$(mktemp -d)
  # Past the privacy panel a fresh folder shows, so the scene itself is measured (as the monkey does).
  echo '{"m_firstStart":false}' >"$data/privacypolicy.txt"
  /usr/bin/time -o "$data.idle" -f '%M' "$game" --scene "$scene" --data-dir "$data" --screenshot "$data/shot.png" --after 3 >/dev/null 2>&1 || true
  idle_mb=$(( $(tail -n 1 "$data.idle") / 1024 ))
  played_mb=-
  if (( play_s > 0 )); then
    # The monkey makes a temporary data folder of its own; its findings do not stop the measurement.
    /usr/bin/time -o "$data.played" -f '%M' "$monkey" --offscreen --stay --scene "$scene" --seed "$seed" \
      --frames $((play_s * 60)) >"$data.log" 2>&1 || grep FINDING "$data.log" || true
    played_mb=$(( $(tail -n 1 "$data.played") / 1024 ))
    (( played_mb <= target_mb )) || over=1
  fi
  rm -rf "$data" "$data.idle" "$data.played" "$data.log"
  printf '%-28s %12s %16s\n' "$scene" "$idle_mb" "$played_mb"
  (( idle_mb <= target_mb )) || over=1
done
(( over == 0 )) || { echo "some scene passes the ${target_mb} MB target"; exit 1; }
