#!/usr/bin/env bash
# Renders both pages of the calculation sheet of the default inputs to
# docs/sheet-1.png and docs/sheet-2.png (100 dpi), as shown in the README.
# Usage: scripts/sheet-pictures.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
pdf=$(mktemp --suffix=.pdf)
trap 'rm -f "$pdf"' EXIT
"$build_dir/cli/kivanor-check" --separator=, --sheet "$pdf" --project "Жилой дом" \
  --element "Стропильная нога С-1" --designer "Иванов И. И." >/dev/null || [[ $? -eq 1 ]]
pdftoppm -r 100 -png "$pdf" docs/sheet
