#!/bin/sh
# cavora-cli design: a design that succeeds is written as a document the program reads back; one
# without a solution says "Soluzione non trovata" and writes nothing unless asked to draw
# anyway; settings the design cannot use are refused with their message.
set -eu
cli=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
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

# Settings without two cables or without a converter: refused with a message, nothing written.
for setting in "IDsCable=820" "IDsConverter="; do
  key=${setting%%=*}
  rm -rf "$work/src" && cp -r "$supplied" "$work/src"
  sed "s/^$key=.*/$setting/" "$supplied/tOptions.ini" > "$work/src/tOptions.ini"
  "$cli" library build "$work/src" -o "$work/bad.idb" > /dev/null
  set +e
  "$cli" design --risers 2 --floors 2 --units 2 --level 0 --library "$work/bad.idb" \
    -o "$work/bad.kvx" 2> "$work/bad.err"
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "$key: exit $status"
  grep -q "^Autocomposizione non possibile: .*($key)" "$work/bad.err" || fail "$key: $(cat "$work/bad.err")"
  [ ! -e "$work/bad.kvx" ] || fail "$key: written"
done

# Usage, exit 2: counts out of range, all three at 1, both a level and a source, a level out of range.
for args in "--risers 0 --floors 2 --units 2" "--risers 2 --floors 17 --units 2" \
            "--risers 1 --floors -1 --units 1" "--risers 2 --floors 2 --units 2 --level 1 --source 780" \
            "--risers 2 --floors 2 --units 2 --level 7,5" "--risers 2 --floors 2 --units 2"; do
  set +e
  # shellcheck disable=SC2086
  "$cli" design $args --library "$lib" > /dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "exit $status for $args"
done
echo ok
