#!/usr/bin/env bash
# Plays a replay script offscreen (no display): the drag in the script must move the box to where
# the script let go of it, the tap must run the button's call, and both screenshots must be written.
set -euo pipefail

game=$1
content=$2
script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  echo "--- game log ---"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

cd "$work"
env -u DISPLAY "$game" --content-dir "$content" --data-dir "$work/data" --scene e2e --replay "$script" \
  >"$work/log" 2>&1 || fail "the replay ended with status $?"

grep -q "e2e: dropped Box at 239.5 314.2" log || fail "the box was not dropped where the drag ended (239.5 314.2)"
grep -q "e2e: note clicked" log || fail "the tap did not run the button's call"
for shot in before.png after.png; do
  [ -s "$shot" ] || fail "no $shot"
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot is not a PNG"
done
echo "PASSED: the replay dragged, tapped and took both screenshots"
