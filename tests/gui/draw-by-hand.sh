#!/bin/sh
# Draws a small network by hand, as a new user would, with the mouse and the keyboard driven
# by xdotool: an antenna and a preamplifier dragged from the library panel, a cable drawn
# between them, undo and redo, and the drawing saved; the program's log and the picture of the
# library tree it reads go to OUT_DIR; the saved file is checked at the end. Needs a display:
#
#   xvfb-run -a -s "-screen 0 1400x900x24" tests/gui/draw-by-hand.sh BUILD_DIR OUT_DIR
#
# Exits 0 when the saved drawing holds the two components joined by the cable.
set -eu
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)

# The program must show real windows on the display, whatever the test run chose for the others.
export QT_QPA_PLATFORM=xcb

# A user of our own: no settings or recent files of a previous run.
home=$(mktemp -d)
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" HOME="$home"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT

pause() { sleep "${1:-0.4}"; }

cd "$build"
./src/ui/cavora >"$out/cavora.log" 2>&1 &
pid=$!
for _ in $(seq 1 60); do
  main=$(xdotool search --name "Cavora 1.60" 2>/dev/null | head -1 || true)
  [ -n "$main" ] && break
  sleep 0.5
done
[ -n "$main" ] || { echo "the main window never showed" >&2; exit 1; }
pause 1
xdotool key Return          # the start window
pause 1
xdotool windowfocus --sync "$main"
xdotool key ctrl+n          # a new drawing
pause 1

# The library panel is the right-hand strip of the main window; its tree starts below the tab.
eval "$(xdotool getwindowgeometry --shell "$main")"
treeX=$((X + WIDTH - 100))

# The row the tree shows as current: the first line of the panel's strip in the selection
# colour of the style.
selectedRowY() {
  import -window root "$out/tree.png"
  convert "$out/tree.png" -crop "1x$((HEIGHT - 200))+$treeX+$((Y + 60))" txt:- |
    awk -F'[,:]' '/#308DC8|#308CC6|#3DAEE9/ { print $2; exit }'
}

# Finds an article with "Cerca..." (F3) and drags it to a point of the drawing.
place() {
  xdotool windowfocus --sync "$main"
  xdotool key F3
  dialog=$(xdotool search --sync --name "^Cerca\.\.\.$" | head -1)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 30 "$1"
  xdotool key Return
  pause 0.8
  row=$(selectedRowY)
  [ -n "$row" ] || { echo "article $1 not focused in the library tree" >&2; exit 1; }
  rowY=$((Y + 60 + row))
  xdotool mousemove "$treeX" "$rowY"; pause 0.3
  xdotool mousedown 1; pause 0.2
  for _ in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- -6 2; pause 0.05; done
  xdotool mousemove "$2" "$3"; pause 0.3
  xdotool mousemove "$(($2 + 1))" "$3"; pause 0.3
  xdotool mouseup 1
  pause 0.6
}

ax=$((X + 220)); ay=$((Y + 220))   # antenna
px=$((X + 222)); py=$((Y + 430))   # preamplifier
place "UHF 19E" "$ax" "$ay"
place "PRE U20" "$px" "$py"

# Both symbols put their signal pin four grid steps (32 units, one pixel each at the zoom of a
# new drawing) below, respectively above, the component's reference point.
xdotool mousemove "$ax" "$((ay + 32))"; pause 0.3; xdotool click 1; pause 0.3
xdotool mousemove "$((ax + 40))" "$((ay + 90))"; pause 0.4
xdotool mousemove "$px" "$((py - 32))"; pause 0.3; xdotool click 1; pause 0.8
# A new cable opens its properties (the Edge_Confirm setting): "Ok" keeps the length offered.
dialog=$(xdotool search --sync --name "Propriet" | head -1)
xdotool windowfocus --sync "$dialog"
xdotool key Return
pause 0.6
xdotool mousemove "$((X + 600))" "$((Y + 500))"; pause 0.3

xdotool windowfocus --sync "$main"
xdotool key ctrl+z; pause 0.5
xdotool key ctrl+y; pause 0.5

# "Salva" on the tool bar (its second button) asks for a name: Qt's own file dialog takes the
# typed path.
saved="$out/a-mano.kvx"
rm -f "$saved"
xdotool mousemove "$((X + 53))" "$((Y + 37))"; pause 0.3
xdotool click 1; pause 1
dialog=$(xdotool search --sync --name "Salva|Save" | head -1)
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$saved"
xdotool key Return
pause 1

"$build/src/cli/cavora-cli" normalize "$saved" >"$out/a-mano.txt"
nodes=$(grep -c "<node " "$out/a-mano.txt" || true)
edges=$(grep -c "<edge " "$out/a-mano.txt" || true)
echo "saved: $nodes components, $edges cables"
[ "$nodes" -eq 2 ] && [ "$edges" -eq 1 ]
