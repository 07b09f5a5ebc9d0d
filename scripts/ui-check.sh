#!/usr/bin/env bash
# Drives the desktop program the way a user does, with real key and mouse
# events on a virtual X display under a window manager (openbox), and prints
# a table of what it did and what it saw. Screenshots go to
# BUILD_DIR/ui-check/ for looking at. Exit status 1 when a check failed.
# Usage: scripts/ui-check.sh [build-dir]   (needs xvfb, openbox, xdotool,
# xclip, x11-utils, imagemagick, poppler-utils)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-${KIVANOR_BUILD_DIR:-build}}
cmake --build "$build_dir" --target kivanor >/dev/null
program=$(realpath "$build_dir/ui/kivanor")
out=$(realpath -m "$build_dir/ui-check")
mkdir -p "$out"

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat >"$inner" <<'INNER'
set -uo pipefail
program=$1 out=$2
failed=0
row() {  # what was done, what was seen, verdict
  printf '| %s | %s | %s |\n' "$1" "$2" "$3"
  [[ $3 == ok ]] || failed=1
}
verdict() { if "$@"; then echo ok; else echo FAILED; fi; }

# Client geometry and frame of a window: sets X Y W H L R T B.
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  W=$(awk '/^ *Width/ {print $NF}' <<<"$info")
  H=$(awk '/^ *Height/ {print $NF}' <<<"$info")
  read -r L R T B < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
}
# The framed window's centre less the screen's (1280 x 1024), as "dx,dy".
offcentre() {
  geometry "$1"
  echo "$(((2 * (X - L) + W + L + R - 1280) / 2)),$(((2 * (Y - T) + H + T + B - 1024) / 2))"
}
centred() { local d; d=$(offcentre "$1"); [[ $d =~ ^-?[01],-?[01]$ ]]; }
# The program's other visible top-level window (a box or the about window).
other_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [[ $id != "$main" ]] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}
wait_other() {
  local i
  for i in $(seq 50); do other_window && return 0; sleep 0.1; done
  return 1
}
box_open() { other_window >/dev/null; }
wait_gone() {
  local i
  for i in $(seq 30); do other_window >/dev/null || return 0; sleep 0.1; done
  return 1
}
# Mean brightness of a part of the main window, 1 for plain white.
brightness() { import -window "$main" -crop "$1" -format '%[fx:mean]' info:; }
click() { xdotool mousemove --window "$main" "$1" "$2" click "${3:-1}"; sleep 0.3; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
# Copies the text of the box on screen through its own keys, for xclip.
copy_box_text() {
  local box=$1
  geometry "$box"
  xdotool mousemove --window "$box" 60 20 click 1
  sleep 0.2
  keys ctrl+a ctrl+c
}

openbox >/dev/null 2>&1 &
sleep 1
# Printing to a file writes into the home folder: a folder of its own.
export HOME=$out/home
rm -rf "$HOME" && mkdir -p "$HOME"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$program" 2>/dev/null &
pid=$!
main=$(xdotool search --sync --onlyvisible --name '^Kivanor 1\.1$' | head -n1)
sleep 0.7
echo "| did | saw | |"
echo "|---|---|---|"

row "start the program" "main window off the screen's centre by $(offcentre "$main") px, frame included" \
  "$(verdict centred "$main")"
import -window "$main" "$out/main-start.png"

# Focus starts on the check box; Shift+Tab twice reaches "Расчет".
keys shift+Tab shift+Tab Return
b=$(brightness 600x128+12+276)
row "Shift+Tab twice to \"Расчет\", Enter" "report box brightness $b (1 = empty)" \
  "$(verdict awk "BEGIN {exit !($b < 0.97)}")"
import -window "$main" "$out/main-report.png"

keys ctrl+shift+c
first=$(xclip -o -selection clipboard | head -n1)
targets=$(xclip -o -selection clipboard -t TARGETS | tr '\n' ' ')
row "Ctrl+Shift+C (Копировать отчет)" "clipboard: \"$first\" ...; types: $targets" \
  "$(verdict bash -c "[[ '$first' == 'Прочность не обеспечена.' && '$targets' == *text/html* ]]")"

click 20 380 3
geometry "$main"
import -window root -crop "320x200+$((X + 10))+$((Y + 370))" "$out/report-menu.png"
keys Escape

# The commands on the report: the menu opens where the report box is right
# clicked; its entries lie 20 px apart, "Ход расчета…" the fifth line down.
menu_entry() {  # entry's offset in px from the click, below
  click 300 340 3
  geometry "$main"
  xdotool mousemove $((X + 365)) $((Y + 340 + $1)) click 1
  sleep 0.5
}
name_of() { xdotool getwindowname "${1:-0}" 2>/dev/null; }
# Waits for a visible window of the program named $1; prints its id.
wait_window() {
  local i id
  for i in $(seq 50); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [[ $(name_of "$id") == "$1" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Gives the file dialog a file name, typed slowly enough for the folder's
# completion list, and presses Enter.
file_name() {
  xdotool key ctrl+a
  xdotool type --delay 60 "$1"
  sleep 0.7
  keys Return
}
rm -rf "$out"/sheet.md "$out"/sheet.pdf "$out"/missing
menu_entry 74
sheet=$(wait_window "Ход расчета")
import -window root "$out/sheet-window.png"
keys Next Next Next Next Next
import -window root "$out/sheet-window-end.png"
row "report menu, \"Ход расчета…\"; Page Down five times" \
  "window \"$(name_of "$sheet")\" $(geometry "${sheet:-$main}"; echo "${W}x${H}"); screenshots sheet-window*.png" \
  "$(verdict test "$(name_of "$sheet")" == "Ход расчета")"
keys Escape
row "Escape" "sheet window closed: $(wait_gone && echo yes || echo no)" "$(verdict wait_gone)"

xdotool windowactivate --sync "$main"
keys ctrl+s
heading=$(wait_window "Заголовок расчета")
row "Ctrl+S" "window \"$(name_of "$heading")\"" "$(verdict test "$(name_of "$heading")" == "Заголовок расчета")"
keys Tab
sleep 0.5
xdotool type --delay 80 "Нога С-1"
sleep 0.5
import -window root "$out/sheet-heading.png"
keys Return
dialog=$(wait_window "Сохранить расчет" >/dev/null && echo "Сохранить расчет")
sleep 1
import -window root "$out/save-dialog.png"
file_name "$out/sheet.md"
wait_gone
row "element \"Нога С-1\", Enter; in \"$dialog\" $out/sheet.md, Enter" \
  "$(head -n1 "$out/sheet.md" 2>/dev/null); $(grep '^Элемент' "$out/sheet.md" 2>/dev/null)" \
  "$(verdict grep -q '^Элемент: Нога С-1' "$out/sheet.md")"
keys ctrl+s
dialog=$(wait_window "Сохранить расчет" >/dev/null && echo "Сохранить расчет")
sleep 1
file_name "$out/sheet.pdf"
wait_gone
row "Ctrl+S again: \"$dialog\" at once, $out/sheet.pdf, Enter" \
  "$(pdfinfo "$out/sheet.pdf" 2>/dev/null | grep -E '^Pages' | tr -s ' ')" \
  "$(verdict eval "[[ '$dialog' == 'Сохранить расчет' ]] && pdfinfo '$out/sheet.pdf' >/dev/null")"
keys ctrl+s
wait_window "Сохранить расчет" >/dev/null
sleep 1
file_name "$out/missing/sheet.md"
box=$(wait_other)
import -window "${box:-root}" "$out/save-failure.png"
copy_box_text "${box:-0}"
text=$(xclip -o -selection clipboard | tr '\n' ' ')
row "Ctrl+S to $out/missing/sheet.md" "box: $text" "$(verdict eval "[[ '$text' == 'Расчет не сохранен'* ]]")"
keys Return
wait_gone

keys ctrl+p
dialog=$(wait_window "Печать" >/dev/null && echo "Печать")
sleep 1
import -window root "$out/print-dialog.png"
keys Return
wait_gone
sleep 1
printed=$(ls "$HOME"/*.pdf 2>/dev/null | head -n1)
row "Ctrl+P: \"$dialog\", Enter (Печать в файл)" \
  "$(basename "${printed:-nothing}"): $(pdfinfo "${printed:-/dev/null}" 2>/dev/null | grep -E '^Pages' | tr -s ' ')" \
  "$(verdict test -n "$printed")"

menu_entry 134
finder=$(wait_window "Подбор сечения" >/dev/null && echo "Подбор сечения")
import -window root "$out/section-finder.png"
keys Down Return
wait_gone
click 601 252
keys ctrl+shift+c
modulus=$(xclip -o -selection clipboard | grep 'Момент сопротивления')
row "report menu, \"$finder\"; Down (50 × 175), Enter; \"Расчет\"" "$modulus" \
  "$(verdict test "$modulus" == "Момент сопротивления сечения W = 255,2 см3.")"

# From "Расчет" Shift+Tab twice reaches "О программе"; keypad Enter.
click 601 252
keys shift+Tab shift+Tab KP_Enter
about=$(wait_other)
row "Shift+Tab twice to \"О программе\", keypad Enter" \
  "window \"$(xdotool getwindowname "${about:-0}" 2>/dev/null)\", off centre by $(offcentre "${about:-$main}") px" \
  "$(verdict centred "${about:-0}")"
keys Return
sleep 0.3
row "Enter at once in the about window" "about window still open: $(box_open && echo yes || echo no)" \
  "$(verdict box_open)"
import -window "${about:-root}" "$out/about.png"
keys Tab Return
row "Tab to \"Закрыть\", Enter" "about window closed: $(wait_gone && echo yes || echo no)" \
  "$(verdict wait_gone)"

# The notice with the main window in the corner.
xdotool windowmove "$main" 0 0
sleep 0.5
click 300 90
keys Home shift+End Delete
click 601 252
notice=$(wait_other)
row "main window to the corner, span A emptied, \"Расчет\" clicked" \
  "notice \"$(xdotool getwindowname "${notice:-0}" 2>/dev/null)\" off centre by $(offcentre "${notice:-$main}") px" \
  "$(verdict centred "${notice:-0}")"
import -window "${notice:-root}" "$out/notice.png"
keys Escape
row "Escape" "notice closed: $(wait_gone && echo yes || echo no)" "$(verdict wait_gone)"

# The key filter in span A, which has the focus after the stop.
keys 1 comma 2 ctrl+h period 5 alt+3 ctrl+BackSpace
click 601 252
box=$(wait_other)
import -window "${box:-root}" "$out/error-keys.png"
copy_box_text "${box:-0}"
text=$(xclip -o -selection clipboard)
row "span A: 1 , 2 Ctrl+H . 5 Alt+3 Ctrl+Backspace, \"Расчет\"" "error box: $text" \
  "$(verdict test "$text" == "'1,,5' is not a valid floating point value.")"
keys Return
wait_gone

# A text of 40,000 characters pasted with Shift+Insert.
printf '7%.0s' $(seq 40000) | xclip -selection clipboard
click 300 90
keys Home shift+End Delete shift+Insert
click 601 252
box=$(wait_other)
geometry "${box:-0}"
import -window "${box:-root}" "$out/error-long.png"
inside=$((X - L >= 0 && Y - T >= 0 && X + W + R <= 1280 && Y + H + B <= 1024))
row "40,000 digits pasted into span A, \"Расчет\"" \
  "error box ${W}x${H}, inside the screen: $inside, off centre by $(offcentre "${box:-$main}") px" \
  "$(verdict eval "[[ $inside == 1 ]] && centred ${box:-0}")"
copy_box_text "${box:-0}"
length=$(xclip -o -selection clipboard | wc -m)
message="' is not a valid floating point value."
row "its text selected and copied" "$length characters: the quote, 40,000 digits, the rest of the message" \
  "$(verdict test "$length" == $((1 + 40000 + ${#message})))"
keys End
import -window "${box:-root}" "$out/error-long-end.png"
keys Return
wait_gone

# The context menu of a filtered field.
click 300 90 3
geometry "$main"
import -window root -crop "260x220+$((X + 290))+$((Y + 90))" "$out/field-menu.png"
keys Escape

kill "$pid"
exit $failed
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$program" "$out"
