#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build: core, checker and window tests (windows offscreen);
#   2. the Debian package: built and checked with lintian, then installed,
#      used and removed again (as root only; skipped otherwise);
#   3. the Windows build (MinGW-w64): the core's tests, the checker against
#      the model and the installer under Wine, and the Win32 desktop program
#      driven under Wine on Xvfb;
#   4. the core and checker tests again under AddressSanitizer and UBSan;
#   5. each fuzz target for a bounded time (KIVANOR_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build_dir=${KIVANOR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVANOR_BUILD_UI=ON
cmake --build "$build_dir" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
bash scripts/package.sh
bash scripts/install-test.sh

bash scripts/test-windows.sh
bash scripts/test-win32-ui.sh "${KIVANOR_WINDOWS_BUILD_DIR:-build-win}"
bash scripts/sanitize.sh
bash scripts/fuzz.sh
