#!/usr/bin/env bash
# bench/interleave.sh: runs two benchmark set-ups alternately (A, B, A, B, ...), each run a fresh
# process, and prints for every benchmark the median real and CPU time of each side and their
# ratio A/B. Alternating keeps a machine whose load changes from favouring one side; the medians
# keep one disturbed run from deciding.
#
#   bench/interleave.sh [-n RUNS] [-f FILTER] [-a BINARY] [-b BINARY] [-e 'VAR=VALUE ...'] [-j FILE]
#
#   -n RUNS    runs of each side (default 5)
#   -f FILTER  --benchmark_filter of both sides (default: the master's save and bare read, the
#              first recalculation of a 9,999-row item, the undo copy and the master's 行挿入)
#   -a BINARY  side A's benchmark program (default build/release/kiv_bench)
#   -b BINARY  side B's program (default: side A's)
#   -e ENV     environment of side B only (default, when -b is not given: glibc's malloc kept
#              off mmap and never trimmed, MALLOC_MMAP_THRESHOLD_=2000000000
#              MALLOC_TRIM_THRESHOLD_=2000000000 — the figures then tell what fresh memory costs)
#   -j FILE    also keep every run's JSON output, one file per run, named FILE.<side>.<run>.json
#
# Two builds, before and after a change: bench/interleave.sh -a old/kiv_bench -b build/release/kiv_bench -f 'BM_Master'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
filter='BM_MasterSave$|BM_MasterBareRead$|BM_RecalcKoumoku9999Rows/0$|BM_SaveUndo$|BM_MasterGyouInsert$'
a="$root/build/release/kiv_bench"
b=""
env_b=""
keep=""
while getopts "n:f:a:b:e:j:" opt; do
  case "$opt" in
    n) runs=$OPTARG ;;
    f) filter=$OPTARG ;;
    a) a=$OPTARG ;;
    b) b=$OPTARG ;;
    e) env_b=$OPTARG ;;
    j) keep=$OPTARG ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
  esac
done
if [ -z "$b" ]; then
  b=$a
  [ -n "$env_b" ] || env_b="MALLOC_MMAP_THRESHOLD_=2000000000 MALLOC_TRIM_THRESHOLD_=2000000000"
fi
for bin in "$a" "$b"; do
  [ -x "$bin" ] || { echo "no benchmark program at $bin (bash scripts/build release)" >&2; exit 2; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "A: $a" >&2
echo "B: ${env_b:+$env_b }$b" >&2
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs (load: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
  "$a" --benchmark_filter="$filter" --benchmark_format=json >"$out/A.$i.json" 2>/dev/null
  # shellcheck disable=SC2086  # the environment is a list of words
  env $env_b "$b" --benchmark_filter="$filter" --benchmark_format=json >"$out/B.$i.json" 2>/dev/null
done
if [ -n "$keep" ]; then
  for f in "$out"/*.json; do
    side_run=$(basename "$f" .json)
    cp "$f" "$keep.$side_run.json"
  done
fi
python3 - "$out" "$runs" <<'EOF'
import json, statistics, sys
folder, runs = sys.argv[1], int(sys.argv[2])
times = {}   # name -> side -> (real, cpu) per run, in milliseconds
order = []
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
for side in "AB":
    for i in range(1, runs + 1):
        with open(f"{folder}/{side}.{i}.json") as f:
            data = json.load(f)
        for bm in data["benchmarks"]:
            if bm.get("run_type", "iteration") != "iteration" or bm.get("error_occurred"):
                continue
            name = bm["name"]
            if name not in times:
                times[name] = {"A": [], "B": []}
                order.append(name)
            k = scale[bm.get("time_unit", "ns")]
            times[name][side].append((bm["real_time"] * k, bm["cpu_time"] * k))
print(f"{'benchmark':<40} {'A real ms':>10} {'B real ms':>10} {'A/B':>6} {'A cpu ms':>10} {'B cpu ms':>10} {'A/B':>6}")
for name in order:
    a, b = times[name]["A"], times[name]["B"]
    if not a or not b:
        print(f"{name:<40} missing on one side")
        continue
    ar, br = statistics.median(t[0] for t in a), statistics.median(t[0] for t in b)
    ac, bc = statistics.median(t[1] for t in a), statistics.median(t[1] for t in b)
    print(f"{name:<40} {ar:10.3f} {br:10.3f} {ar / br:6.2f} {ac:10.3f} {bc:10.3f} {ac / bc:6.2f}")
EOF
