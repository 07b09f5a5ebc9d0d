#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang 14, the "fuzz" preset)
# and runs each for a bounded time. Any finding (a failed check, a sanitizer
# report, a crash, a timeout or a leak) makes the script fail.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target: the argument, else $KIVANOR_FUZZ_SECONDS, else 60.
# 0 only replays the seed corpus. TARGETs default to all of them.
# The seed corpus fuzz/corpus/<target>/ is read, never written: new inputs go
# to build-fuzz/corpus/<target>/, findings to build-fuzz/findings/<target>/.
# A finding belongs in the seed corpus once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${KIVANOR_FUZZ_SECONDS:-60}}
(($# > 0)) && shift
targets=("$@")
((${#targets[@]})) || targets=(fuzz_convert fuzz_format fuzz_run fuzz_batch)
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

build=build-fuzz
# Most inputs take microseconds; the longest (thousands of digits) well under
# a second. The convert target expands 0xFF c n to long runs, so its inputs
# stay short.
declare -A max_len=([fuzz_convert]=256 [fuzz_format]=32 [fuzz_run]=1024 [fuzz_batch]=4096)
# Number texts for the calculation; JSON tokens and the keys for the batch.
declare -A dict=([fuzz_batch]=fuzz/batch.dict)
# Use-after-return detection is left to the sanitizer test build: here it
# would cost five times the executions.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
total=0
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/$t
  work=$build/corpus/$t
  findings=$build/findings/$t
  log=$build/logs/$t.log
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  args=(-max_len="${max_len[$t]:-1024}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/" -dict="${dict[$t]:-fuzz/numbers.dict}")
  if ((seconds == 0)); then
    args+=(-runs=0 "$seeds")
  else
    args+=(-max_total_time="$seconds" "$work" "$seeds")
  fi
  echo "== $t: ${seconds}s" >&2
  if "$build/fuzz/$t" "${args[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    runs=${runs:-0}
    total=$((total + runs))
    echo "   $runs executions, no finding" >&2
  else
    failed+=("$t")
    echo "   FINDING in $t (log: $log, input in $findings/):" >&2
    if grep -q 'kivanor fuzz check failed' "$log"; then
      sed -n '/kivanor fuzz check failed/,/^==/p' "$log" | head -n 60 >&2
    else
      grep -E -A15 'ERROR: |runtime error' "$log" | head -n 40 >&2 || tail -n 40 "$log" >&2
    fi
  fi
done

echo "fuzz.sh: $total executions in all" >&2
if ((${#failed[@]})); then
  echo "fuzz.sh: findings in ${failed[*]}" >&2
  exit 1
fi
