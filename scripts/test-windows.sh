#!/usr/bin/env bash
# Builds the Windows files (scripts/build-windows.sh) and runs their tests
# under 64-bit Wine, headless, all in the Windows build's CTest: the core's
# unit tests as .exe, the differential test against the Python model through
# kivanor-check.exe --batch, the installer (silent install, the installed
# checker, silent uninstall, nothing left), and the checker's tests of the
# Linux build (check_cli, explain, find_section) pointed at kivanor-check.exe.
# The Wine prefix lives in the Windows build directory, created on first use.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KIVANOR_WINDOWS_BUILD_DIR:-build-win}
linux_build_dir=${KIVANOR_BUILD_DIR:-build}
if [[ ! -f $linux_build_dir/CMakeCache.txt ]]; then
  echo "No Linux build in $linux_build_dir: build it first (scripts/build.sh)" >&2
  exit 1
fi
cmake --build "$linux_build_dir" -j"$(nproc)" --target check_cli_test explain_test find_section_test
bash scripts/build-windows.sh -DKIVANOR_LINUX_TESTS_DIR="$PWD/$linux_build_dir/tests"
prefix=$PWD/$build_dir/wineprefix

# One Wine server for the whole run: a Wine program then starts in a tenth of
# a second instead of one or two seconds.
wineserver=/usr/lib/wine/wineserver64
[[ -x $wineserver ]] || wineserver=wineserver
scripts/wine-run.sh "$prefix" --wait
WINEPREFIX=$prefix "$wineserver" -p
trap 'WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program and stay while the server
# does; started here, they hold no test's output pipe open.
scripts/wine-run.sh "$prefix" cmd /c exit 0 </dev/null >/dev/null 2>&1

# One Wine program at a time, and a second try for a program that fails: now
# and then a Wine process started beside others ends with status 1 before the
# program itself runs. A real failure fails both tries.
ctest --test-dir "$build_dir" --output-on-failure --repeat until-pass:2
