#!/usr/bin/env bash
# Stops the game with SIGTERM and with SIGINT while it plays the bath headless, as a desktop session
# ending or a Ctrl-C would: each time the game must end cleanly (status 0) and save first, so the
# bath's scene record, which only a save writes, is in the data folder.
set -euo pipefail

game=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  echo "--- game log ---"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

for sig in TERM INT; do
  rm -rf "$work/data"
  # Far more frames than the test lasts: only the signal ends this run.
  "$game" --headless --scene bath --data-dir "$work/data" --frames 2000000000 >"$work/log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -q "scene bath loaded" "$work/log" 2>/dev/null && break
    sleep 0.05
  done
  grep -q "scene bath loaded" "$work/log" || fail "the game did not start the bath"
  sleep 0.3
  kill "-$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "SIG$sig ended the game with status $status instead of a clean end"
  grep -q "SIG$sig" "$work/log" || fail "the log does not say that SIG$sig ended the game"
  grep -q '"m_sceneId":"bath"' "$work/data/ptddata.txt" ||
    fail "SIG$sig: the bath's scene record was not saved: $(cat "$work/data/ptddata.txt")"
done
echo "PASSED: SIGTERM and SIGINT end the game after it saved"
