#!/usr/bin/env bash
# Makes docs/main-window.png: the main window after the default calculation,
# run under a virtual X display, "Расчет" clicked with a real mouse event.
# Usage: scripts/screenshot.sh [build-dir]   (default: build, or $KIVANOR_BUILD_DIR)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${KIVANOR_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kivanor >/dev/null
program=$(realpath "$build_dir/ui/kivanor")
out=$(realpath -m docs/main-window.png)
mkdir -p docs

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -euo pipefail
program=$1 out=$2
# Pin the regional settings so the picture shows the comma of a Russian desktop.
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$program" 2>/dev/null &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Kivanor 1\.1$' | head -n1)
# "Расчет" is 75 x 25 at (564, 240) in the client area.
xdotool mousemove --window "$window" 601 252 click 1
# The click is handled synchronously; wait until the report has been painted.
sleep 1
import -window "$window" "$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash "$inner" "$program" "$out"
echo "wrote $out"
