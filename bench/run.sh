#!/usr/bin/env bash
# Runs every bench program of an existing build (build/default; this script builds nothing), each
# pinned to one core (CPU, default 2) with five repetitions, and prints one table: every benchmark's
# median real time and its coefficient of variation across the repetitions (and the median "ratio"
# of a benchmark that reports one, as the comparisons with a peer library do).
#   bash bench/run.sh                 # every program
#   bash bench/run.sh persist tween   # only the programs whose names hold one of these words
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$root/build/default/bench"
cpu="${CPU:-2}"
reps="${REPS:-5}"

if [[ ! -d "$bin" ]]; then
  echo "no bench programs in $bin: build the default preset first" >&2
  exit 1
fi

programs=()
for p in "$bin"/bench_*; do
  [[ -x "$p" && -f "$p" ]] || continue
  if (($# > 0)); then
    keep=0
    for word in "$@"; do [[ "$(basename "$p")" == *"$word"* ]] && keep=1; done
    ((keep)) || continue
  fi
  programs+=("$p")
done

out="$(mktemp -d "${TMPDIR:-/tmp}/quenfold-bench-run-XXXXXX")"
trap 'rm -rf "$out"' EXIT

for p in "${programs[@]}"; do
  name="$(basename "$p")"
  echo "running $name on cpu $cpu" >&2
  if ! taskset -c "$cpu" "$p" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
      --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null 2>"$out/$name.err"; then
    echo "$name failed:" >&2
    cat "$out/$name.err" >&2
  fi
done

python3 - "$out" <<'PY'
import json, os, sys

folder = sys.argv[1]
units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def pretty(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3f} {unit}"
    return f"{seconds / 1e-9:.1f} ns"

rows = []
for file in sorted(os.listdir(folder)):
    if not file.endswith(".json"):
        continue
    try:
        with open(os.path.join(folder, file)) as f:
            data = json.load(f)
    except (OSError, ValueError):
        continue
    program = file[: -len(".json")].removeprefix("bench_")
    medians, cvs, ratios = {}, {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            rows.append((program, b.get("run_name", b["name"]), "error", b.get("error_message", "")))
            continue
        aggregate = b.get("aggregate_name")
        run = b.get("run_name", b["name"])
        if aggregate == "median":
            medians[run] = b["real_time"] * units[b.get("time_unit", "ns")]
            if "ratio" in b:
                ratios[run] = b["ratio"]
        elif aggregate == "cv":
            cvs[run] = b["real_time"]  # a fraction
    for run, median in medians.items():
        cv = cvs.get(run)
        cv_text = f"{cv * 100:.1f} %" if cv is not None else "-"
        if run in ratios:
            cv_text += f"  ratio {ratios[run]:.3f}"
        rows.append((program, run, pretty(median), cv_text))

width = max([len(f"{p}/{n}") for p, n, _, _ in rows] + [4])
print(f"{'name':<{width}}  {'median':>12}  {'cv':>8}")
for program, name, median, cv in rows:
    print(f"{program + '/' + name:<{width}}  {median:>12}  {cv:>8}")
PY
