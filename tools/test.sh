#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build, a short
# run of every fuzz target, then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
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


# A short libFuzzer run of every fuzz target on its committed seeds, with fuzz/NAME.dict when there is
# one (longer runs are done by hand: see fuzz/CMakeLists.txt). The corpus grown here stays in the build
# folder, so each run starts where the last one stopped.
run_fuzz() {
  local seconds=$1
  echo "== building (fuzz)"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target fuzz/all
  for target in build/fuzz/fuzz/*_fuzz; do
    [[ -x "$target" ]] || continue
    local name
    name=$(basename "$target" _fuzz)
    mkdir -p "build/fuzz/corpus/$name" "build/fuzz/artifacts"
    local dict=()
    [[ -f "fuzz/$name.dict" ]] && dict=(-dict="fuzz/$name.dict")
    echo "== fuzzing $name (${seconds} s)"
    if ! "$target" "build/fuzz/corpus/$name" "fuzz/corpus/$name" "${dict[@]}" \
        -max_total_time="$seconds" -artifact_prefix=build/fuzz/artifacts/ >"build/fuzz/$name.log" 2>&1; then
      tail -n 40 "build/fuzz/$name.log"
      echo "fuzz target $name failed; the input is in build/fuzz/artifacts/"
      exit 1
    fi
    grep -E '^Done' "build/fuzz/$name.log" || true
  done
}

# Every C++ file is formatted as .clang-format says (fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i).
check_format() {
  echo "== checking the format (clang-format)"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
}

# Both suites include the crash-safety checks in their short forms: the kill test (save_kill.short,
# 100 kills of a saving game) and every file call of a save failed in turn (scene_tests FileFaults.*).
# The long kill test is run by hand: build/default/tests/quenfold-save-kill --kills 1000
# So is the monkey soak (monkey.short plays every scene 5000 frames): its long form, a million frames
# under the sanitizers, is build/asan/src/app/quenfold-monkey --all --frames 65000 [--seed N].
# The sanitizer suite runs last so the run ends with the test summary.
check_format
run_suite default
run_fuzz 20
run_suite asan
