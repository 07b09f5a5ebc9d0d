#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# Runs a Windows console program under 64-bit Wine, headless, in the Wine
# prefix PREFIX (created on first use; kept inside the build directory).
# Standard input, output and error and the exit status pass through.
# wine-run.sh PREFIX --wait waits until every program in the prefix has ended
# (an NSIS uninstaller returns before its copy in the temporary folder ends).
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko installer dialogs, no menu entries in the user's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=wine
wineserver=/usr/lib/wine/wineserver64
[[ -x $wineserver ]] || wineserver=wineserver

if [[ ! -f $prefix/system.reg ]]; then
  mkdir -p "$(dirname "$prefix")"
  # Parallel tests: one of them creates the prefix, the others wait.
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f $prefix/system.reg ]]; then
    "$wine" wineboot --init >/dev/null 2>&1 </dev/null
    "$wineserver" -w
  fi
  exec 9>&-
fi
if [[ ${1:-} == --wait ]]; then
  exec "$wineserver" -w
fi
exec "$wine" "$@"
