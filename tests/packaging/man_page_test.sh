#!/usr/bin/env bash
# Renders each manual page given (gzipped roff) with groff, all warnings on,
# and fails on any warning or a page without its standard sections.
# Usage: man_page_test.sh PAGE.1.gz...
set -uo pipefail
failures=0
for page in "$@"; do
  messages=$(zcat "$page" | preconv -e UTF-8 | groff -man -Tutf8 -ww -z 2>&1)
  if [[ -n $messages ]]; then
    echo "FAIL: $page: $messages"
    failures=$((failures + 1))
  fi
  headings=$(zcat "$page" | sed -n 's/^\.SH  *//p' | tr -d '"')
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    # Each section once: a second one would come from --help and the
    # include file both carrying it.
    count=$(grep -c "^$section\$" <<<"$headings")
    if [[ $count -ne 1 ]]; then
      echo "FAIL: $page has section $section $count times"
      failures=$((failures + 1))
    fi
  done
done
((failures == 0)) && echo "$# pages render without warnings"
exit $((failures > 0))
