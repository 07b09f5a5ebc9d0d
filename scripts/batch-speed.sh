#!/usr/bin/env bash
# The time per case of kivanor-check --batch beside the median of one
# RunCalculation (the run benchmark), both on one core (taskset -c 0) and in
# the same session, the run measured before and after the batch so that a
# change in the machine's load shows. 100,000 default-like cases:
#   {"id": i, "texts": {"StrH": "100" ... "250"}}
# Usage: scripts/batch-speed.sh [build-dir]   (needs hyperfine)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${KIVANOR_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kivanor-check run_bench >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
n=100000
awk -v n=$n 'BEGIN { for (i = 0; i < n; ++i) printf "{\"id\": %d, \"texts\": {\"StrH\": \"%d\"}}\n", i, 100 + i % 151 }' \
  >"$dir/cases.jsonl"

# Median real and CPU time of one run, in ns.
run_median() {
  taskset -c 0 "$build_dir/bench/run_bench" --benchmark_filter='^BM_RunCalculation_Defaults$' \
    --benchmark_repetitions=10 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ { print $3, $4 }'
}
read -r run_real1 run_cpu1 < <(run_median)
taskset -c 0 hyperfine --style none --warmup 1 --runs 10 --export-csv "$dir/batch.csv" \
  "'$build_dir/cli/kivanor-check' --batch < '$dir/cases.jsonl' > /dev/null" >/dev/null
read -r run_real2 run_cpu2 < <(run_median)

# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, -v n=$n -v r1="$run_real1" -v c1="$run_cpu1" -v r2="$run_real2" -v c2="$run_cpu2" 'NR == 2 {
  real = $4 * 1e9 / n; cpu = ($5 + $6) * 1e9 / n
  run_real = (r1 + r2) / 2; run_cpu = (c1 + c2) / 2
  printf "RunCalculation (run_bench, median of 10, before/after): %.0f/%.0f ns real, %.0f/%.0f ns CPU\n", r1, r2, c1, c2
  printf "--batch, %d cases (hyperfine, 10 runs): %.0f ns real (median), %.0f ns CPU (mean) per case\n", n, real, cpu
  printf "ratio per case / run: %.2f real, %.2f CPU\n", real / run_real, cpu / run_cpu
}' "$dir/batch.csv"
