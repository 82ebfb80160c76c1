#!/usr/bin/env bash
# Starts the real game window under Xvfb and drives it with real X input: a drag must move the box
# to where the pointer let go of it, and a click on the button must run the button's authored call.
# Both are observed in the game's log. Exit 77 (skipped) when Xvfb or xdotool is not installed.
set -euo pipefail

game=$1
content=$2
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (bash tools/deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- game log ---"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

# A free display number, chosen by the X server itself.
Xvfb -displayfd 3 -screen 0 800x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# In sanitizer builds, leak checking is off for the game process only: a real window loads X11,
# D-Bus and the GL driver, whose one-time allocations are still held at exit and are not ours. The
# unit tests keep leak checking for our own code; address and undefined-behaviour errors still fail.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No sound card in a test machine: the game runs silent (and says so).
SDL_AUDIODRIVER=dummy "$game" --content-dir "$content" --data-dir "$work/data" --scene e2e --size 450x800 \
  >"$work/log" 2>&1 &
game_pid=$!

wait_for_log() {  # pattern, seconds
  local deadline=$((SECONDS + $2))
  until grep -q "$1" "$work/log"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $1"
    [ $SECONDS -lt $deadline ] || fail "no \"$1\" in the log after $2 s"
    sleep 0.05
  done
}
wait_for_log "startup: first frame presented" 20
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Quenfold$' | head -n1) || fail "no window titled Quenfold"
[ -n "$window" ] || fail "no window titled Quenfold"

# Positions the probes report, in window pixels from the top left.
position() { grep -m1 "e2e: $1 at " "$work/log" | sed -E "s/.*e2e: $1 at ([-0-9.]+) ([-0-9.]+).*/\1 \2/"; }
wait_for_log "e2e: Box at " 10
wait_for_log "e2e: Button at " 10
read -r box_x box_y <<<"$(position Box)"
read -r button_x button_y <<<"$(position Button)"
bx=${box_x%.*}; by=${box_y%.*}
echo "box at $bx,$by; button at ${button_x%.*},${button_y%.*}"

# Drag the box 120 px right and 90 px down in small steps, as a hand would.
xdotool mousemove --window "$window" "$bx" "$by"
sleep 0.2
xdotool mousedown 1
for step in $(seq 1 12); do
  xdotool mousemove --window "$window" $((bx + step * 10)) $((by + step * 15 / 2))
  sleep 0.03
done
sleep 0.1
xdotool mouseup 1
wait_for_log "e2e: dropped Box at " 5
read -r drop_x drop_y <<<"$(grep -m1 'e2e: dropped Box at ' "$work/log" | sed -E 's/.*at ([-0-9.]+) ([-0-9.]+).*/\1 \2/')"
echo "box dropped at $drop_x,$drop_y"
awk -v x="$drop_x" -v y="$drop_y" -v ex=$((bx + 120)) -v ey=$((by + 90)) \
  'BEGIN { d = (x - ex) ^ 2 + (y - ey) ^ 2; exit !(d <= 4 * 4) }' ||
  fail "the box should have moved to $((bx + 120)),$((by + 90)), it is at $drop_x,$drop_y"

# A click on the button runs its authored call.
grep -q "e2e: note clicked" "$work/log" && fail "the button was clicked before the click"
xdotool mousemove --window "$window" "${button_x%.*}" "${button_y%.*}"
sleep 0.1
xdotool click 1
wait_for_log "e2e: note clicked" 5

# Closing the window (SIGTERM arrives as SDL's quit event) ends the game cleanly.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status after being asked to quit"
grep -q "runs silent" "$work/log" || fail "the silent audio was not reported"
echo "PASSED: drag moved the box, click ran the button's call, quit was clean"
