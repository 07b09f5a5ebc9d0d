#!/usr/bin/env bash
# The bash completion of kivanor-check: what it offers for a table of command
# lines, and that its options and field names are the checker's own, so that
# an option added to the checker and not to the completion fails here.
# Usage: completion_test.sh COMPLETION_SCRIPT KIVANOR_CHECK
set -uo pipefail
completion=$1 checker=$2
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
source "$completion"
compopt() { :; }  # acts on a live completion only

# Completes LINE (the cursor at its end) as bash would: COMP_WORDBREAKS
# splits at '=' (and ':'), each of them a word of its own.
complete_line() {
  local line=$1
  COMP_LINE=$line COMP_POINT=${#line}
  local spaced=${line//=/ = }
  read -ra COMP_WORDS <<<"$spaced"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kivanor_check kivanor-check "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

failures=0
check() {
  local line=$1 expected=$2 got
  got=$(complete_line "$line")
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '$line' offered '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check 'kivanor-check --co' '--color='
check 'kivanor-check --color=' 'always auto never'
check 'kivanor-check --color=n' 'never'
check 'kivanor-check --color ' 'always auto never'
check 'kivanor-check --sort ' '1 2 3 all'
check 'kivanor-check --sort=a' 'all'
check 'kivanor-check --given-loads q' 'qn= qr='
check 'kivanor-check Str' 'StrB= StrH= StrStep='
check 'kivanor-check StrB=' ''
check 'kivanor-check StrB=5' ''
check 'kivanor-check --json Yf=1,6 O' 'ObrB= ObrH= ObrStep='
check 'kivanor-check --help ' ''

# Every option of --help is offered, and nothing else.
offered=$(complete_line 'kivanor-check --' | tr ' ' '\n' | sed 's/=$//' | sort)
helped=$("$checker" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | sed 's/.*--/--/' | sort -u)
if [[ $offered != "$helped" ]]; then
  echo "FAIL: the options offered differ from those of --help:"
  diff <(echo "$helped") <(echo "$offered") | sed -n 's/^</  only in --help:/p; s/^>/  only offered:/p'
  failures=$((failures + 1))
fi

# Every field offered is one the checker knows: an unknown field is a usage
# error (exit status 2), a known one with the text x a conversion error (4).
fields=$(complete_line 'kivanor-check ')
count=0
for f in $fields; do
  count=$((count + 1))
  "$checker" "${f}x" >/dev/null 2>&1
  status=$?
  if [[ $status -eq 2 ]]; then
    echo "FAIL: the checker does not know the offered field ${f%=}"
    failures=$((failures + 1))
  fi
done
[[ $count -eq 14 ]] || { echo "FAIL: $count fields offered, not 14"; failures=$((failures + 1)); }

((failures == 0)) && echo "all completions as expected"
exit $((failures > 0))
