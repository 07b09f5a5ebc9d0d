#!/usr/bin/env bash
# Cross-builds the Windows files on Debian 12 into build-win/ (or
# $KIVANOR_WINDOWS_BUILD_DIR): kivanor-check.exe, the test programs and the
# installer kivanor-1.1-setup.exe, with MinGW-w64 and NSIS. Extra arguments go
# to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${KIVANOR_WINDOWS_BUILD_DIR:-build-win}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j"$(nproc)"
echo "Installer: $build_dir/kivanor-$(sed -n 's/^project(Kivanor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-setup.exe"
