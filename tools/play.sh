#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game
# (for example --scene NAME, --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quenfold
exec ./build/default/src/app/quenfold "$@"
