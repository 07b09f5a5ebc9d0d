#!/usr/bin/env bash
# Installs the Kivanor package with apt on this machine, uses what it
# installed (the checker, the window under Xvfb, the manual pages, the menu
# entry, the completion), removes and purges it, and checks that no file of
# it is left. It changes the machine, so it needs root and skips otherwise;
# the package is purged at the end even when a step fails.
# Usage: scripts/install-test.sh [PACKAGE.deb]   (default: build/kivanor_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "install-test.sh: SKIPPED: installing a package needs root (run the tests as root to include it)"
  exit 0
fi
if (($# > 0)); then
  deb=$(realpath "$1")
else
  debs=("${KIVANOR_BUILD_DIR:-build}"/kivanor_*.deb)
  [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "install-test.sh: no single package in build/; run scripts/package.sh" >&2; exit 1; }
  deb=$(realpath "${debs[0]}")
fi
if dpkg-query -W -f='${db:Status-Status}' kivanor 2>/dev/null | grep -qv '^not-installed$'; then
  echo "install-test.sh: kivanor is already on this machine; the test would replace and purge it. Remove it first." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_options=(-y -q -o DPkg::Lock::Timeout=900 --no-install-recommends)
purge() { apt-get purge "${apt_options[@]}" kivanor >/dev/null 2>&1 || true; }
trap purge EXIT

fail() { echo "install-test.sh: FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

# Regular files and links of the package, as absolute paths.
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|')
((${#files[@]} > 0)) || fail "the package holds no files"

step "apt-get install $deb"
# Minimal images keep manual pages out (dpkg path-exclude); this package's are
# let in so that the test can read them.
apt-get install "${apt_options[@]}" -o DPkg::Options::=--path-include='/usr/share/man/man1/kivanor*' "$deb"
# Minimal images leave out documentation and lintian data (path-exclude).
for f in "${files[@]}"; do
  [[ -e $f || $f == /usr/share/doc/* || $f == /usr/share/lintian/* ]] || fail "$f was not installed"
done

step "/usr/bin/kivanor-check"
out=$(/usr/bin/kivanor-check --separator=, StrH=200) || fail "kivanor-check exited with status $?"
[[ $(head -n1 <<<"$out") == "Прочность обеспечена." ]] || fail "kivanor-check printed: $out"
status=0
/usr/bin/kivanor-check StrB=50.5 >/dev/null 2>&1 || status=$?
((status == 4)) || fail "kivanor-check StrB=50.5 ended with status $status, not 4"

step "/usr/bin/kivanor under Xvfb"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  /usr/bin/kivanor 2>/dev/null &
  pid=$!
  status=0
  timeout 60 xdotool search --sync --onlyvisible --name "^Kivanor 1\.1$" >/dev/null || status=$?
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit "$status"' || fail "the main window of /usr/bin/kivanor was not mapped within 60 s"

step "man kivanor-check, man kivanor"
for page in kivanor-check kivanor; do
  [[ $(man -w "$page") == /usr/share/man/man1/$page.1.gz ]] || fail "man finds no page $page"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings "$page" 2>&1) || fail "man $page failed: $text"
  grep -q '^SYNOPSIS' <<<"$text" || fail "man $page shows no SYNOPSIS"
  grep -q 'warning' <<<"$text" && fail "man $page warns: $(grep warning <<<"$text")"
done
grep -q -- '--find-section' <<<"$(MANWIDTH=80 man kivanor-check 2>/dev/null)" || fail "man kivanor-check lacks --find-section"

step "menu entry, icons, completion"
desktop-file-validate /usr/share/applications/kivanor.desktop || fail "the installed menu entry does not validate"
for size in 48x48 128x128 256x256; do
  [[ $(file -b /usr/share/icons/hicolor/$size/apps/kivanor.png) == "PNG image data, ${size/x/ x }, "* ]] ||
    fail "no $size PNG icon"
done
bash -c 'source /usr/share/bash-completion/bash_completion && _completion_loader kivanor-check;
         complete -p kivanor-check' | grep -q _kivanor_check || fail "bash does not load the completion of kivanor-check"

step "apt-get remove, apt-get purge"
apt-get remove "${apt_options[@]}" kivanor
for f in "${files[@]}"; do
  [[ ! -e $f && ! -L $f ]] || fail "$f is left after apt-get remove"
done
# A package without configuration files is purged by remove already; apt
# then no longer knows it.
if [[ $(dpkg-query -W -f='${db:Status-Status}' kivanor 2>/dev/null) == config-files ]]; then
  apt-get purge "${apt_options[@]}" kivanor
fi
[[ $(dpkg-query -W -f='${db:Status-Status}' kivanor 2>/dev/null || echo not-installed) == not-installed ]] ||
  fail "dpkg still knows kivanor after purge"
for d in /usr/share/doc/kivanor /usr/share/bash-completion/completions/kivanor-check; do
  [[ ! -e $d ]] || fail "$d is left after purge"
done
echo "install-test.sh: installed, used, removed and purged $(basename "$deb"); nothing of it is left"
