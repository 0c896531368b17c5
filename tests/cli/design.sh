#!/bin/sh
# cavora-cli design: a design that succeeds is written as a document the program reads back,
# and the analysis of it finds every converter strictly inside its window; one without a
# solution says "Soluzione non trovata" and writes nothing unless asked to draw anyway; a
# library that cannot give what the network is drawn with, and arguments the design cannot
# take, are refused with their message and nothing is written.
set -eu
cli=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
nodes() { grep -o "<node [^>]*id='$2'" "$1" | wc -l; }

# The supplied library holds the fibre articles.
supplied="$fixtures/../../data/library"
lib="$work/library.idb"
"$cli" library build "$supplied" -o "$lib" > /dev/null

# Two risers, three floors in cascade, four units on a splitter, from the 7 dBm transmitter.
"$cli" design --risers 2 --floors -3 --units 4 --source 780 --at 400,600 --library "$lib" \
  -o "$work/ok.kvx" 2> "$work/ok.err" || fail "design exit $?"
[ ! -s "$work/ok.err" ] || fail "stderr: $(cat "$work/ok.err")"
"$cli" normalize --library "$lib" "$work/ok.kvx" | cmp - "$work/ok.kvx" || fail "does not read back"
[ "$(nodes "$work/ok.kvx" 810)" -eq 24 ] || fail "converters: $(nodes "$work/ok.kvx" 810)"
[ "$(nodes "$work/ok.kvx" 796)" -eq 6 ] || fail "unit splitters"
[ "$(nodes "$work/ok.kvx" 799)" -eq 4 ] || fail "floor taps"
[ "$(nodes "$work/ok.kvx" 792)" -eq 1 ] || fail "riser splitter"
grep -q "<node i='[0-9]*' x='400' y='440' r='0' [^>]*id='780'>" "$work/ok.kvx" || fail "source place"
[ "$(grep -c '<edge ' "$work/ok.kvx")" -eq 35 ] || fail "cables: $(grep -c '<edge ' "$work/ok.kvx")"

# The analysis of a drawn network, its transmitter given a channel: the light at every
# converter's input lies strictly between -15 and 0 dBm. Two risers, floors on 2 [3, 2] and
# three units in cascade once put converters at exactly -15 dBm.
"$cli" design --risers 2 --floors 5 --units -3 --source 780 --library "$lib" \
  -o "$work/light.kvx" || fail "design for the analysis exit $?"
sed "s|id='780'></node>|id='780'><source pad='0' alias='Mux' f='610' m='3' l='80' sn='40'/></node>|" \
  "$work/light.kvx" > "$work/lit.kvx"
"$cli" analyse --library "$lib" --json "$work/lit.kvx" > "$work/light.json" || fail "analyse exit $?"
tr -d '\n' < "$work/light.json" \
  | grep -o '"id": 810, "overload": [01], "pins": \[{"pin": 1, [^[]*\[{"f": -1, "l": [^,]*' \
  | sed 's/.*"l": //' > "$work/levels"
[ "$(wc -l < "$work/levels")" -eq 30 ] || fail "converter levels: $(wc -l < "$work/levels")"
awk '!($1 > -15 && $1 < 0) { print "outside the window: " $1; bad = 1 } END { exit bad }' \
  "$work/levels" || fail "a converter outside its window"

# No solution: the message on standard error, exit 1, an existing file left alone.
echo keep > "$work/none.kvx"
set +e
"$cli" design --risers 16 --floors 16 --units 16 --library "$lib" -o "$work/none.kvx" \
  > "$work/none.out" 2> "$work/none.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "no solution exit $status"
[ "$(cat "$work/none.err")" = "Soluzione non trovata" ] || fail "message: $(cat "$work/none.err")"
[ "$(cat "$work/none.kvx")" = keep ] || fail "written without a solution"
[ ! -s "$work/none.out" ] || fail "standard output"

# Drawn anyway: every converter of 16 x 16 x 16, still with the message.
"$cli" design --risers 16 --floors 16 --units 16 --draw-anyway --library "$lib" \
  -o "$work/anyway.kvx" 2> "$work/anyway.err" || fail "draw anyway exit $?"
[ "$(cat "$work/anyway.err")" = "Soluzione non trovata" ] || fail "anyway message"
[ "$(nodes "$work/anyway.kvx" 810)" -eq 4096 ] || fail "anyway converters"
"$cli" normalize --library "$lib" "$work/anyway.kvx" | cmp - "$work/anyway.kvx" || fail "anyway read back"

# A library the design cannot use: exit 2 with the message, without the usage, nothing
# written. Settings without two cables or without a converter; the fixture library, which
# lacks the splitters and taps: the message lists those the network needs.
refused() {
  set +e
  "$cli" design "$@" -o "$work/bad.kvx" > /dev/null 2> "$work/bad.err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$*: exit $status"
  [ ! -e "$work/bad.kvx" ] || fail "$*: written"
}
for setting in "IDsCable=820" "IDsConverter="; do
  key=${setting%%=*}
  rm -rf "$work/src" && cp -r "$supplied" "$work/src"
  sed "s/^$key=.*/$setting/" "$supplied/tOptions.ini" > "$work/src/tOptions.ini"
  "$cli" library build "$work/src" -o "$work/settings.idb" > /dev/null
  refused --risers 2 --floors 2 --units 2 --level 0 --library "$work/settings.idb"
  grep -q "^Autocomposizione non possibile: .*($key)" "$work/bad.err" || fail "$key: $(cat "$work/bad.err")"
  ! grep -q "^uso:" "$work/bad.err" || fail "$key: usage shown"
done
"$cli" library build "$fixtures/library" -o "$work/fixture.idb" > /dev/null
refused --risers 2 --floors -3 --units -4 --library "$work/fixture.idb"
for article in 792 794 799 800 801; do
  grep -q "^- $article " "$work/bad.err" || fail "missing $article not listed: $(cat "$work/bad.err")"
done
! grep -q "^- 79[67] " "$work/bad.err" || fail "splitters the network does not use listed"
! grep -q "^uso:" "$work/bad.err" || fail "usage shown for the library"

# Bad arguments: exit 2, the usage on standard error, nothing written. Counts out of range,
# all three at 1, both a level and a source, a level out of range, a missing -o; a source
# that is an antenna, a cable or a group; a converter that is a transmitter or a cable; an
# origin from which the network would leave the drawing's coordinates.
for args in "--risers 0 --floors 2 --units 2" "--risers 2 --floors 17 --units 2" \
            "--risers 1 --floors -1 --units 1" "--risers 2 --floors 2 --units 2 --level 1 --source 780" \
            "--risers 2 --floors 2 --units 2 --level 7,5" \
            "--risers 2 --floors 2 --units 2 --source 100" "--risers 2 --floors 2 --units 2 --source 820" \
            "--risers 2 --floors 2 --units 2 --source 1" "--risers 2 --floors 2 --units 2 --converter 780" \
            "--risers 2 --floors 2 --units 2 --converter 820" \
            "--risers 2 --floors 2 --units 2 --at 2147483647,0" \
            "--risers 2 --floors 2 --units 2 --at 0,-2147483648"; do
  # shellcheck disable=SC2086
  refused $args --library "$lib"
  grep -q "^uso: cavora-cli design " "$work/bad.err" || fail "no usage for $args"
done
set +e
"$cli" design --risers 2 --floors 2 --units 2 --library "$lib" > /dev/null 2> "$work/bad.err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "without -o: exit $status"
grep -q "^uso: cavora-cli design " "$work/bad.err" || fail "no usage without -o"
echo ok
