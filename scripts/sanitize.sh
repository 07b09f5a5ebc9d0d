#!/usr/bin/env bash
# Builds the core, the checker and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (GCC, the "asan" preset, build-asan/) and runs
# the tests there. Any sanitizer report aborts its test, so the script fails.
# Extra arguments go to ctest (for example -R Inputs).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
