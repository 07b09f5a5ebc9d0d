#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build: core, checker and window tests (windows offscreen);
#   2. the core and checker tests again under AddressSanitizer and UBSan;
#   3. each fuzz target for a bounded time (KIVANOR_FUZZ_SECONDS, default 60);
#   4. the Win32 desktop program, cross-built with MinGW-w64 and driven under
#      Wine on Xvfb (scripts/test-win32-ui.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build_dir=${KIVANOR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVANOR_BUILD_UI=ON
cmake --build "$build_dir" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

if [[ -f scripts/sanitize.sh ]]; then
  bash scripts/sanitize.sh
fi
if [[ -f scripts/fuzz.sh ]]; then
  bash scripts/fuzz.sh
fi

win_dir=${KIVANOR_WIN_BUILD_DIR:-build-win}
cmake -S . -B "$win_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$win_dir" -j"$(nproc)" --target kivanor-win kivanor-probe
bash scripts/test-win32-ui.sh "$win_dir"
