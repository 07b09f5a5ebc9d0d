#!/usr/bin/env bash
# Start-up time and peak memory of the desktop program beside a bare Qt
# Widgets window, both on the same virtual X display. The desktop program is
# measured through kivanor_startup_probe, which links the same window library
# and runs the same start-up but quits on its first paint; the bare window
# quits on its first paint too.
# Runs at raised priority so that other work on the machine disturbs it less.
# Usage: scripts/ui-startup-bench.sh [build-dir]   (needs hyperfine, xvfb, /usr/bin/time)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${KIVANOR_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kivanor_startup_probe kivanor_bare_window >/dev/null
kivanor=$(realpath "$build_dir/ui/kivanor_startup_probe")
bare=$(realpath "$build_dir/ui/kivanor_bare_window")

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
kivanor=$1 bare=$2
# Short rounds in alternating order, so that a change in the machine's load
# falls on both programs alike; the figures are over all rounds.
dir=$(mktemp -d)
for round in 1 2 3 4 5 6 7 8; do
  if ((round % 2)); then first=("bare Qt window" "$bare") second=("kivanor" "$kivanor")
  else first=("kivanor" "$kivanor") second=("bare Qt window" "$bare"); fi
  hyperfine --style none --warmup 2 --runs 10 -N --export-json "$dir/$round.json" \
    --command-name "${first[0]}" "${first[1]}" --command-name "${second[0]}" "${second[1]}" 2>/dev/null
done
python3 - "$dir" <<'PY'
import glob, json, statistics, sys
times, cpu = {}, {}
for f in glob.glob(sys.argv[1] + "/*.json"):
    for r in json.load(open(f))["results"]:
        times.setdefault(r["command"], []).extend(r["times"])
        cpu.setdefault(r["command"], []).append(r["user"] + r["system"])  # means per round
b, k = "bare Qt window", "kivanor"
print(f"launch to first paint, {len(times[k])} runs each (hyperfine -N, 8 alternating rounds of 10):")
for name, f in (("median", statistics.median), ("min", min)):
    print(f"  {name}: bare Qt window {f(times[b])*1000:.1f} ms, kivanor {f(times[k])*1000:.1f} ms,"
          f" ratio {f(times[k])/f(times[b]):.2f}")
print(f"  user+system CPU, median of the rounds' means: bare {statistics.median(cpu[b])*1000:.1f} ms,"
      f" kivanor {statistics.median(cpu[k])*1000:.1f} ms")
PY
rm -rf "$dir"
# Peak resident memory: the median of nine runs each.
peak() {
  for _ in 1 2 3 4 5 6 7 8 9; do
    /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n1
  done | sort -n | sed -n 5p
}
b=$(peak "$bare") k=$(peak "$kivanor")
echo "peak RSS (median of 9): bare Qt window ${b} KiB, kivanor ${k} KiB, ratio $(echo "scale=2; $k / $b" | bc)"
INNER
nice -n -15 xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash "$inner" "$kivanor" "$bare"
