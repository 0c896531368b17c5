#!/bin/sh
# cavora-cli analyse: levels by hand against the JSON output, the plain report, exit codes.
set -eu
cli=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" library build "$fixtures/library" -o "$work/library.idb" > /dev/null
doc="$fixtures/documents/fixture-net.kvx"

# Components now get their pins from the library: the document reads back byte for byte.
"$cli" normalize --library "$work/library.idb" "$doc" | cmp - "$doc" || fail "normalize differs"

"$cli" analyse "$doc" --library "$work/library.idb" --json > "$work/out.json"
grep -q '"figures": {"components": 3, "connections": 3, "sources": 1, "loads": 2, "length": 30, "absorption": 120}' "$work/out.json" \
  || fail "figures: $(head -1 "$work/out.json")"
grep -q '"clashes": 0, "overloads": 0, "stale": false, "readProblems": 0' "$work/out.json" || fail "flags"

# The outlet (node 3) pin 2 by hand: amplifier +30 less regulation 5 up to 862 MHz and -2
# above, 20 m of coax, splitter -4, 10 m of coax, outlet -3; coax -20 dB per 100 m at
# 800 MHz, growing with the square root of the frequency.
grep '"node": 3,' "$work/out.json" | sed 's/{"pin": 2,/\n&/' | tail -1 \
  | grep -o '"f": [^,]*, "l": [^,]*' | sed 's/"f": //; s/, "l": / /' > "$work/levels"
[ "$(wc -l < "$work/levels")" -eq 3 ] || fail "outlet rows: $(cat "$work/levels")"
awk '
  function coax(f, m) { return m * -20 * 0.01 * sqrt(f / 800) }
  {
    f = $1; l = $2
    gain = (f < 862) ? 25 : -2
    src = (f == 471.25) ? 80 : (f == 610) ? 78 : 70
    want = src + gain + coax(f, 20) - 4 + coax(f, 10) - 3
    d = l - want; if (d < 0) d = -d
    if (d > 1e-9) { printf "f=%s got %s want %.12f\n", f, l, want; bad = 1 }
    n++
  }
  END { exit (bad || n != 3) }' "$work/levels" || fail "levels differ"

# Plain output: the figures in Italian, then the test point's channels.
"$cli" analyse "$doc" --library "$work/library.idb" > "$work/out.txt"
grep -qx 'Componenti: 3' "$work/out.txt" || fail "plain figures"
grep -qx 'Lunghezza totale (m): 30' "$work/out.txt" || fail "plain length"
grep -q '^TP_1 (PR TV, pin 2):' "$work/out.txt" || fail "test point"
grep -q '21 (471,25)' "$work/out.txt" || fail "channel name"

# No source: still a run (exit 0) with the message.
printf "<node type='2' text='x'/>\r\n" > "$work/empty.kvx"
"$cli" analyse "$work/empty.kvx" --library "$work/library.idb" --json > "$work/empty.json"
grep -q '"warnings": \["Nessuna sorgente nella rete..."\]' "$work/empty.json" || fail "no source"
grep -q '"stale": true' "$work/empty.json" || fail "stale after no source"

# A reading with problems (a cable to a pin the splitter does not have): the analysis runs on
# what was read, says how many problems there were, and exits 4.
sed "s/link='1;2' pad='2;1'/link='1;2' pad='9;1'/" "$doc" > "$work/problem.kvx"
cmp -s "$doc" "$work/problem.kvx" && fail "the fixture changed: no cable to break"
set +e
"$cli" analyse "$work/problem.kvx" --library "$work/library.idb" --json > "$work/problem.json" 2> "$work/problem.err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "reading with problems: exit $status"
grep -qx 'Graph Error: 1' "$work/problem.err" || fail "problem count: $(cat "$work/problem.err")"
grep -q '"readProblems": 1' "$work/problem.json" || fail "readProblems: $(head -2 "$work/problem.json")"
grep -q '"figures": {"components": 3,' "$work/problem.json" || fail "not analysed: $(head -1 "$work/problem.json")"

# Unreadable document or library: exit 2.
for args in "$work/manca.kvx --library $work/library.idb" "$doc --library $work/manca.idb"; do
  set +e
  # shellcheck disable=SC2086
  "$cli" analyse $args > /dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "exit $status for $args"
done
# A malformed value stops the read: exit 3 with the same message as normalize, no analysis.
printf "<node type='3' q='1.5'/>\r\n" > "$work/bad.kvx"
for command in analyse normalize; do
  set +e
  "$cli" $command "$work/bad.kvx" --library "$work/library.idb" > "$work/bad.out" 2> "$work/bad.err"
  status=$?
  set -e
  [ "$status" -eq 3 ] || fail "$command: malformed value exit $status"
  grep -qx "'1.5' is not a valid floating point value" "$work/bad.err" || fail "$command: $(cat "$work/bad.err")"
done
echo ok
