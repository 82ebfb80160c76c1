#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build, then
# once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh

jobs=$(nproc)
run_suite() {
  local preset=$1
  echo "== building ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== testing ($preset)"
  ctest --preset "$preset" -j "$jobs"
}

run_suite default
run_suite asan
