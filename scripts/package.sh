#!/usr/bin/env bash
# Builds the Debian package kivanor_<version>-1_<arch>.deb in the build
# directory (build/, or $KIVANOR_BUILD_DIR) and checks it with lintian, which
# must report no error. Prints the package's path, size and installed size.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build_dir=${KIVANOR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVANOR_BUILD_UI=ON -DKIVANOR_PACKAGING=ON
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/kivanor_*.deb
(cd "$build_dir" && cpack -G DEB)
debs=("$build_dir"/kivanor_*.deb)
((${#debs[@]} == 1)) && [[ -f ${debs[0]} ]] || { echo "package.sh: cpack made no single kivanor package" >&2; exit 1; }
deb=${debs[0]}

# Internal programs (tests, benchmarks, fuzzers, probes, build tools) stay out.
internal=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -E '(_test|bench|fuzz|probe|render|bare_window)[^/]*$' || true)
[[ -z $internal ]] || { echo "package.sh: internal programs in the package: $internal" >&2; exit 1; }

# Errors fail the build; warnings and notes are shown. The warnings kept on
# purpose are overridden, with the reason, in packaging/lintian-overrides.
echo "== lintian $deb"
status=0
report=$(lintian --fail-on error --display-info --show-overrides "$deb" 2>&1) || status=$?
grep -v '^running with root privileges is not recommended!$' <<<"$report" || true
((status == 0)) || { echo "package.sh: lintian reports errors" >&2; exit 1; }

echo "package: $(realpath "$deb")"
echo "package size: $(stat -c %s "$deb") bytes; installed size: $(dpkg-deb -f "$deb" Installed-Size) KiB"
echo "depends: $(dpkg-deb -f "$deb" Depends)"
