#!/usr/bin/env bash
# quenfold-check --graph on the real bath: it draws an SVG holding the scene's objects and events,
# leaves nothing else behind, and refuses a scene that does not exist. Skipped without Graphviz.
set -euo pipefail

check=$(realpath "$1")
command -v dot >/dev/null 2>&1 || { echo "SKIPPED: Graphviz's dot is not installed (tools/deps.sh)"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

"$check" --graph bath "$work/bath.svg" >"$work/log" 2>&1 || fail "--graph bath ended with status $?"
grep -q '<svg' "$work/bath.svg" || fail "no SVG drawn"
# A box per object, and the arrows of a tap and of the home button.
for text in 'Canvas/Main/Objects/Cloud' 'ev_cloud_tap' 'PtdNavigatorScene' 'ev_home'; do
  grep -q "$text" "$work/bath.svg" || fail "the picture does not show $text"
done
[ "$(ls -A "$work")" = "$(printf 'bath.svg\nlog')" ] || fail "left behind: $(ls -A "$work")"

if "$check" --graph no_such_scene "$work/none.svg" >"$work/log" 2>&1; then fail "a missing scene was drawn"; fi
grep -q "no such scene" "$work/log" || fail "a missing scene is not named"
[ ! -e "$work/none.svg" ] || fail "a picture was drawn for a missing scene"
echo "PASSED: the event graph of the bath is drawn, a missing scene is refused"
