#!/usr/bin/env bash
# Start-up time of the game: from the moment the process is started to its first presented frame,
# offscreen (software renderer, no display) and in a real window under Xvfb. Target: at most 250 ms
# offscreen. Each figure is the median of several runs; the game prints the wall-clock time of its
# first present, and this script subtracts the time it launched the process.
#   bash bench/startup.sh [path/to/quenfold] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."

game=${1:-build/default/src/app/quenfold}
runs=${2:-9}
if [ ! -x "$game" ]; then
  echo "startup: no game at $game; build it first (cmake --build --preset default --target quenfold)" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One run: prints "total_ms in_process_ms" (process start and main's start to the first present).
measure() {
  local start log line presented inproc
  log="$work/log"
  start=$(date +%s.%N)
  "$@" >"$log" 2>&1 || { echo "startup: the game failed:" >&2; cat "$log" >&2; return 1; }
  line=$(grep -m1 "startup: first frame presented" "$log") || { echo "startup: no first frame reported" >&2; cat "$log" >&2; return 1; }
  presented=$(sed -E 's/.*unix time ([0-9.]+).*/\1/' <<<"$line")
  inproc=$(sed -E 's/.*presented ([0-9.]+) ms after start.*/\1/' <<<"$line")
  awk -v a="$start" -v b="$presented" -v c="$inproc" 'BEGIN { printf "%.1f %.1f\n", (b - a) * 1000, c }'
}

# Median, minimum and maximum of the first column, and the median of the second.
summarise() {
  local file=$1 inproc
  inproc=$(awk '{ print $2 }' "$file" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk '{ print $1 }' "$file" | sort -n | awk -v p="$inproc" '{ t[NR] = $1 } END {
    printf "median %6.1f ms   min %6.1f ms   max %6.1f ms   (after main started: median %.1f ms)\n", t[int((NR + 1) / 2)], t[1], t[NR], p }'
}

echo "start-up to the first presented frame, $runs runs each ($game)"

: >"$work/offscreen"
for _ in $(seq "$runs"); do
  measure env -u DISPLAY "$game" --screenshot "$work/shot.png" --data-dir "$work/data" >>"$work/offscreen"
done
printf "  offscreen (software renderer):  "
summarise "$work/offscreen"
median=$(sort -n "$work/offscreen" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
awk -v m="$median" 'BEGIN { exit !(m <= 250) }' && echo "  offscreen target (<= 250 ms): met" ||
  echo "  offscreen target (<= 250 ms): NOT MET"

if command -v Xvfb >/dev/null 2>&1; then
  Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  : >"$work/window"
  for _ in $(seq "$runs"); do
    measure env DISPLAY=":$(head -n1 "$work/display")" "$game" --frames 1 --data-dir "$work/data" >>"$work/window"
  done
  printf "  window under Xvfb:              "
  summarise "$work/window"
  : >"$work/silent"
  for _ in $(seq "$runs"); do
    measure env DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy "$game" --frames 1 --data-dir "$work/data" \
      >>"$work/silent"
  done
  printf "  window under Xvfb, no audio:    "
  summarise "$work/silent"
else
  echo "  window under Xvfb: skipped (Xvfb is not installed)"
fi
