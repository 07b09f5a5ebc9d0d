#!/usr/bin/env bash
# test-win32-ui.sh [BUILD_DIR] [--screenshots]
# Drives kivanor.exe (the Win32 program of a Windows cross build) under 64-bit
# Wine on a private Xvfb with real mouse and key events (xdotool), with
# Russian regional settings (decimal comma, then a full stop), and checks: the layout against
# the form description, the key filter, the default report's colours (pixels
# of a screenshot, and the RichEdit's own colours and weights, also of a second
# report), a stop message and the focus after it, an error box with
# its text and icon and the focus after it, the tab order, the mode switch and
# the about window. The probe
# kivanor-probe.exe reads controls, focus and message boxes from outside.
# --screenshots also writes docs/win-main-window.png and
# docs/win-about-window.png. Every wait has a timeout; Wine and Xvfb are
# stopped at the end whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
shots=0
[[ ${2:-} == --screenshots ]] && shots=1
exe=$build/win/kivanor.exe
probe_exe=$build/win/kivanor-probe.exe
[[ -f $exe && -f $probe_exe ]] || { echo "build $exe and $probe_exe first" >&2; exit 1; }

wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
convert=$(command -v convert-im6.q16 || command -v convert)

work=$(mktemp -d)
export WINEPREFIX=$PWD/$build/wineprefix-ui WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# Russian regional settings: a locale of our own, so none need be installed.
# (Given to Wine through env only: this shell cannot load it.)
locales=$PWD/$build/locale
if [[ ! -d $locales/ru_RU.UTF-8 ]]; then
  mkdir -p "$locales"
  localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8"
fi
wine_env=(env LOCPATH="$locales" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)

xvfb_pid=
program_pid=
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null || true
  timeout 30 "$wineserver" -k 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  timeout 300 "${wine_env[@]}" "$wine" wineboot --init >/dev/null 2>&1 </dev/null
  timeout 120 "$wineserver" -w
fi
# Wine draws the window frames itself (there is no window manager) with the
# glyphs of its Marlett font. Wine's bitmap "MS Sans Serif" (sserifer.fon) is
# left out on purpose: Wine's RichEdit draws Cyrillic in a bitmap font with
# its letters run together, so "MS Sans Serif" stays Wine's default stand-in,
# Liberation Sans.
timeout 60 "${wine_env[@]}" "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
if [[ -f /usr/share/wine/fonts/marlett.ttf ]]; then
  cp -n /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || true
fi
timeout 60 "$wineserver" -w

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
probe() { timeout 60 "${wine_env[@]}" "$wine" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
# Asks the probe until it gives the expected answer, for up to 10 seconds:
# the program may still be handling the last event.
expect() {  # expect WHAT EXPECTED PROBE-ARGS...
  local what=$1 expected=$2 got=
  shift 2
  for _ in $(seq 20); do
    got=$(probe "$@" || true)
    [[ $got == "$expected" ]] && { echo "ok: $what"; return 0; }
    sleep 0.5
  done
  fail "$what: expected [$expected], got [$got]"
}
# Waits until a probe answers as expected (a window appears or goes).
wait_for() {  # wait_for EXPECTED PROBE-ARGS...
  local expected=$1 got=
  shift
  for _ in $(seq 40); do
    got=$(probe "$@" || true)
    [[ $got == "$expected"* ]] && return 0
    sleep 0.25
  done
  return 1
}

start_program() {
  timeout 600 "${wine_env[@]}" "$wine" "$exe" >/dev/null 2>&1 &
  program_pid=$!
  window=
  for _ in $(seq 120); do
    window=$(xdotool search --name '^Kivanor 1\.1$' 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.25
  done
  [[ -n $window ]] || { echo "FAIL: the main window did not appear" >&2; exit 1; }
  sleep 1
  # The client area's place on the screen: Wine's frame has equal borders
  # left, right and below, and the caption above.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  border=$(((WIDTH - 650) / 2))
  client_x=$((X + border))
  client_y=$((Y + HEIGHT - 415 - border))
}
# Closing the main window ends the program with exit code 0.
close_program() {
  xdotool key alt+F4
  local status=0
  for _ in $(seq 80); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.25; done
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program did not end"
  else
    wait "$program_pid" || status=$?
    [[ $status == 0 ]] && echo "ok: exit code 0" || fail "exit code $status"
  fi
  program_pid=
}

# The Russian regional settings give the decimal comma; a run of an earlier
# test may have left another separator in the prefix.
probe separator , >/dev/null
start_program
# click LEFT TOP: a mouse click at a point of the main window's client area.
click() { xdotool mousemove $((client_x + $1)) $((client_y + $2)) click 1; sleep 0.4; }
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
# Group-box fields: the box is at (264, 4); a click lands inside the edit box.
click_field() { click $((264 + $1 + 20)) $((4 + $2 + 10)); }
calculate() { click 601 252; }

expect "layout of the main window" "layout ok" layout
expect "focus at start" "CB1" focus
expect "snow factor written with the decimal comma" "1,6" text LEYf

# Tab runs through the enabled controls in the described order and back.
order=(LEA LESnow LEB LEYf LEUgol LEPokr LEStrB LEObrB LEStrH LEObrH LEStrStep LEObrStep Button2 CBSort Button1 Report CB1)
visited=()
for name in "${order[@]}"; do
  keys Tab
  wait_for "$name" focus || true
  visited+=("$(probe focus)")
done
[[ ${visited[*]} == "${order[*]}" ]] && echo "ok: tab order" || fail "tab order: ${visited[*]}"

# The mode switch (Space on CB1): the given loads are enabled, the seven
# computed-load fields disabled; the given loads take any character.
keys space
wait_for 1 enabled LEqr || true
enabled=$(for f in LEqr LEqn LEA LEB LEUgol LEStrB LEStrH LEStrStep LEObrB LEObrH LEObrStep LEPokr LEYf LESnow; do
  probe enabled $f; done | tr -d '\n')
[[ $enabled == 11111110000000 ]] && echo "ok: given-loads mode" || fail "given-loads mode: $enabled"
click_field 16 48
keys End x
expect "given load takes a letter" "200x" text LEqr
keys BackSpace
click $((264 + 16 + 8)) $((4 + 24 + 8))
wait_for 0 enabled LEqr || true
enabled=$(for f in LEqr LEqn LEYf LESnow; do probe enabled $f; done | tr -d '\n')
[[ $enabled == 0011 ]] && echo "ok: computed-loads mode again" || fail "computed-loads mode: $enabled"

# The default report: red bold, green bold, red, then window text.
calculate
wait_for "Прочность" text Report || true
sleep 0.5
expect "focus stays on the calculate button" "Button1" focus
report=$(probe text Report)
[[ $report == "Прочность не обеспечена."* ]] && echo "ok: report text" || fail "report text: [$report]"
# Colour and weight of each line that is not empty, as the box holds them.
formats() { probe formats | cut -d' ' -f1,2 | tr '\n' ';'; }
got=$(formats)
[[ $got == "255,0,0 bold;0,128,0 bold;255,0,0 regular;0,0,0 regular;0,0,0 bold;0,0,0 regular;0,0,0 regular;0,0,0 regular;" ]] &&
  echo "ok: report colours and weights" || fail "report colours and weights: $got"
import -window root "$work/main.png"
"$convert" "$work/main.png" -crop 629x133+$((client_x + 10))+$((client_y + 274)) +repage ppm:"$work/report.ppm"
colours=$(python3 - "$work/report.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# P6 header: magic, width, height, maxval, then RGB bytes.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos+1].isspace(): pos += 1
    start = pos
    while not data[pos:pos+1].isspace(): pos += 1
    fields.append(data[start:pos])
pos += 1
w, h = int(fields[1]), int(fields[2])
rows = []
for y in range(h):
    counts = {'red': 0, 'green': 0, 'text': 0}
    for x in range(w):
        r, g, b = data[pos:pos+3]; pos += 3
        if r > 200 and g < 80 and b < 80: counts['red'] += 1
        elif r < 80 and 90 <= g <= 170 and b < 80: counts['green'] += 1
        elif r < 100 and g < 100 and b < 100: counts['text'] += 1
    best = max(counts, key=counts.get)
    rows.append(best if counts[best] else None)
runs = []
for c in rows:
    if c and (not runs or runs[-1] != c): runs.append(c)
print(' '.join(runs))
PY
)
[[ $colours == "red green red text" ]] && echo "ok: report colours" || fail "report colours: [$colours]"
if ((shots)); then
  mkdir -p docs
  "$convert" "$work/main.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/win-main-window.png
fi

# The key filter: letters, signs and blanks beep and vanish, a full stop
# types the comma.
click_field 16 80
keys End BackSpace BackSpace BackSpace a minus e space 1 period 5
expect "key filter in span A" "1,5" text LEA

# A stop: span A empty. The notice has no icon; afterwards span A has the focus
# and the report is unchanged.
keys End BackSpace BackSpace BackSpace BackSpace
calculate
wait_for "icon=" box || fail "no notice appeared"
expect "stop notice" "icon=0 title=Kivanor 1.1 text=Укажите длину пролета А." box
keys Return
wait_for "no box" box || fail "the notice did not close"
expect "focus on span A after the stop" "LEA" focus
[[ $(probe text Report) == "$report" ]] && echo "ok: report kept after the stop" || fail "report changed by the stop"

# An error: rafter width 50.5 (typed 50.5, shown 50,5). The error box has the
# stop icon and the message with its full stop; afterwards the focus is back
# on the calculate button.
click_field 16 80
keys 3
click_field 16 152
keys End BackSpace BackSpace BackSpace 5 0 period 5
calculate
wait_for "icon=" box || fail "no error box appeared"
expect "error box" "icon=1 title=Kivanor 1.1 text='50,5' is not a valid integer value." box
keys Return
wait_for "no box" box || fail "the error box did not close"
expect "focus back on the calculate button after the error" "Button1" focus
[[ $(probe text Report) == "$report" ]] && echo "ok: report kept after the error" || fail "report changed by the error"

# A passing report replaces the failing one; no line keeps the colour of the
# line that stood there before.
click_field 16 152
keys End BackSpace BackSpace BackSpace BackSpace 5 0
click_field 16 176
keys End BackSpace BackSpace BackSpace 2 0 0
calculate
wait_for "Прочность обеспечена." text Report || fail "no passing report"
got=$(formats)
[[ $got == "0,128,0 bold;0,128,0 bold;0,0,0 regular;0,0,0 regular;0,0,0 bold;0,0,0 regular;0,0,0 regular;0,0,0 regular;" ]] &&
  echo "ok: second report's colours and weights" || fail "second report's colours and weights: $got"

# The about window: modal, laid out as described, Escape leaves it open,
# "Закрыть" closes it and the focus returns to the about command.
click 56 252
wait_for "visible=1" about || fail "the about window did not open"
sleep 0.5
expect "layout with the about window" "layout ok" layout
about=$(xdotool search --name '^О программе$' 2>/dev/null | head -1 || true)
[[ -n $about ]] || { echo "FAIL: no X window of the about window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/ABOUT_/')"
if ((shots)); then
  import -window root "$work/about.png"
  "$convert" "$work/about.png" -crop "${ABOUT_WIDTH}x${ABOUT_HEIGHT}+${ABOUT_X}+${ABOUT_Y}" +repage \
    docs/win-about-window.png
fi
keys Escape
sleep 1
expect "Escape leaves the about window open" "visible=1" about
about_border=$(((ABOUT_WIDTH - 556) / 2))
# A click on "Закрыть" (472, 256, 75 x 25 in the about window's client area).
xdotool mousemove $((ABOUT_X + about_border + 472 + 37)) $((ABOUT_Y + ABOUT_HEIGHT - 288 - about_border + 256 + 12)) click 1
wait_for "visible=0" about || fail "Закрыть did not close the about window"
expect "focus back on the about command" "Button2" focus

close_program

# With a full stop for the separator: the snow factor reads 1.6 and a typed
# comma becomes a full stop.
probe separator . >/dev/null
start_program
expect "snow factor written with the full stop" "1.6" text LEYf
click_field 16 80
keys End BackSpace 1 comma 5
expect "key filter with the full stop" "1.5" text LEA
close_program
probe separator , >/dev/null

((failures == 0)) && echo "win32 window tests: all passed" || echo "win32 window tests: $failures failed"
((failures == 0))
