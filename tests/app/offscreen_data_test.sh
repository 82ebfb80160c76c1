#!/usr/bin/env bash
# Offscreen and headless runs given no data folder keep their saved state in a temporary folder of
# their own: it must be gone when they end, and nothing may be left in the working folder either.
set -euo pipefail

game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  echo "--- game log ---"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

mkdir "$work/tmp" "$work/cwd"
cd "$work/cwd"
run() {
  env -u DISPLAY -u QUENFOLD_DATA_DIR TMPDIR="$work/tmp" "$game" "$@" >"$work/log" 2>&1 ||
    fail "quenfold $* ended with status $?"
  grep -q "ptd data doesnt exist, create new" "$work/log" || fail "quenfold $*: no fresh save was made"
  [ -z "$(ls -A "$work/tmp")" ] || fail "quenfold $* left $(ls -A "$work/tmp") in the temporary folder"
  [ -z "$(ls -A "$work/cwd" | grep -v '^shot.png$')" ] || fail "quenfold $* left $(ls -A "$work/cwd") in the working folder"
}
run --headless --frames 10
run --screenshot shot.png
[ -s shot.png ] || fail "no screenshot"
echo "PASSED: offscreen and headless runs leave no data folder behind"
