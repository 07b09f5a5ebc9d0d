#!/usr/bin/env bash
# installer_test.sh WINE_RUN PREFIX SETUP.exe [with-desktop]
# Installs the Kivanor installer silently into the Wine prefix, checks the
# files, the Start-menu entry and the uninstaller's registration, runs the
# installed checker, uninstalls silently and checks that nothing is left.
set -euo pipefail
wine_run=$1 prefix=$2 setup=$3 desktop=${4:-}
run() { "$wine_run" "$prefix" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kivanor'
dir="$prefix/drive_c/Program Files/Kivanor"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kivanor"

# The installer ends when it has installed; the uninstaller starts a copy of
# itself from the temporary folder and returns at once, so its end is
# awaited by what it leaves.
run "$setup" /S

for f in kivanor-check.exe kivanor.ico uninstall.exe; do
  [[ -f $dir/$f ]] || fail "$f not installed in $dir"
done
[[ -f "$menu/Kivanor check.lnk" ]] || fail "no Start-menu entry in $menu"
if [[ $desktop == with-desktop ]]; then
  [[ -f $dir/kivanor.exe ]] || fail "kivanor.exe not installed in $dir"
  [[ -f "$menu/Kivanor.lnk" ]] || fail "no Start-menu entry for kivanor.exe in $menu"
fi
registered=$(run reg query "$key" /v UninstallString) || fail "uninstaller not registered"
[[ $registered == *'C:\Program Files\Kivanor\uninstall.exe'* ]] || fail "UninstallString: $registered"
[[ $(run reg query "$key" /v DisplayIcon) == *'kivanor.ico'* ]] || fail "no DisplayIcon"

# The installed checker: a report that passes both checks (exit status 0).
status=0
out=$(run 'C:\Program Files\Kivanor\kivanor-check.exe' --separator=, StrH=200) || status=$?
[[ $status -eq 0 ]] || fail "installed checker exit status $status"
[[ $(head -n 1 <<<"$out") == 'Прочность обеспечена.' ]] || fail "installed checker printed: $out"
[[ $out == *'Несущая способность 346,7 кг*м. Запас 42,47%.'* ]] || fail "installed checker printed: $out"

run 'C:\Program Files\Kivanor\uninstall.exe' /S
for _ in $(seq 600); do
  [[ -e $dir ]] || break
  sleep 0.1
done

[[ ! -e $dir ]] || fail "left behind: $(ls -A "$dir")"
[[ ! -e $menu ]] || fail "Start-menu folder left behind"
if run reg query "$key" >/dev/null 2>&1; then fail "uninstall key left in the registry"; fi
echo "installed, ran the checker, uninstalled: nothing left"
