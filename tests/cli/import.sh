#!/bin/sh
# cavora-cli import: the group a meter's channel list would add, as JSON and as a listing;
# a list without measured channels; an unreadable file; the user's groups left alone.
set -eu
cli=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" library build "$fixtures/library" -o "$work/library.idb" > /dev/null
lib="$work/library.idb"

# Layout B then C, a kind B does not know, a comma and a minus in the numbers, a name in
# Windows-1252, a channel the library lacks, and a last line without its line feed.
HOME="$work/home" XDG_DATA_HOME="$work/data" \
  "$cli" import "$fixtures/import/measures.txt" --library "$lib" --json > "$work/out.json"
cat > "$work/want.json" <<'JSON'
{"group": "Gruppo importato...", "emitters": [
  {"name": "1 / E5", "channel": 2, "modulation": 1, "l": 56.3, "sn": 40},
  {"name": "3 / 21", "channel": 4, "modulation": 3, "l": 45.2, "sn": -3.5},
  {"name": "Città / X99", "channel": 0, "modulation": 3, "l": 58, "sn": 31}
 ]}
JSON
cmp "$work/out.json" "$work/want.json" || fail "json: $(cat "$work/out.json")"
[ ! -e "$work/home" ] && [ ! -e "$work/data" ] || fail "the user's groups were touched"

"$cli" import "$fixtures/import/measures.txt" --library "$lib" > "$work/out.txt"
grep -qx 'Gruppo importato...' "$work/out.txt" || fail "plain group"
grep -q '^  3 / 21	canale 4	digitale	livello 45,2 dB	S/N -3,5 dB$' "$work/out.txt" \
  || fail "plain emitter: $(cat "$work/out.txt")"
grep -q 'Città / X99	canale sconosciuto' "$work/out.txt" || fail "plain unknown channel"

# Nothing measured: no group, still a success.
"$cli" import "$fixtures/import/no-channels.txt" --library "$lib" --json > "$work/none.json"
[ "$(cat "$work/none.json")" = '{"group": null, "emitters": []}' ] \
  || fail "no channels: $(cat "$work/none.json")"

# A line longer than any a meter writes is cut and told on standard error; the lines around
# it are still listed, and the exit status says the file was read with problems.
tab=$(printf '\t')
{
  printf 'POS\tTIPO\tFREQ\tCH\tLEV\tDCP\tCN\tBER\tMER\tVA1\tVA2\tpVBER\tNM\tCSI\r\n'
  printf '1\tOFDM\t175.25\tE5\t0\t50\t30\t0\t0\t0\t0\t0\t0\t0\r\n'
  head -c 100000 /dev/zero | tr '\0' "$tab"
  printf '\r\n2\tOFDM\t471.25\t21\t0\t60\t35\t0\t0\t0\t0\t0\t0\t0\r\n'
} > "$work/tabs.txt"
set +e
"$cli" import "$work/tabs.txt" --library "$lib" --json > "$work/tabs.json" 2> "$work/tabs.err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "long line: exit $status"
grep -qx 'Riga 3 tagliata: ha più campi di quanti ne scriva uno strumento' "$work/tabs.err" \
  || fail "long line not told: $(cat "$work/tabs.err")"
grep -q '"name": "1 / E5"' "$work/tabs.json" && grep -q '"name": "2 / 21"' "$work/tabs.json" \
  || fail "long line: $(cat "$work/tabs.json")"

# "ÿ" (0xFF in Windows-1252) is a letter like any other; a NUL byte leaves its line out alone,
# told on standard error, and the lines after it are read.
{
  printf 'POS\tTIPO\tFREQ\tCH\tLEV\tDCP\tCN\tBER\tMER\tVA1\tVA2\tpVBER\tNM\tCSI\r\n'
  printf 'Ca\377 1\tOFDM\t175.25\tE5\t0\t50\t30\t0\t0\t0\t0\t0\t0\t0\r\n'
  printf '2\tOF\000DM\t471.25\t21\t0\t60\t35\t0\t0\t0\t0\t0\t0\t0\r\n'
  printf '3\tOFDM\t471.25\t21\t0\t60\t35\t0\t0\t0\t0\t0\t0\t0\r\n'
} > "$work/nul.txt"
set +e
"$cli" import "$work/nul.txt" --library "$lib" > "$work/nul.out" 2> "$work/nul.err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "NUL line: exit $status"
[ "$(cat "$work/nul.err")" = "Riga 3 ignorata: contiene un carattere NUL" ] \
  || fail "NUL line not told: $(cat "$work/nul.err")"
grep -q "Caÿ 1 / E5" "$work/nul.out" && grep -q "3 / 21" "$work/nul.out" \
  && ! grep -q "2 / 21" "$work/nul.out" || fail "NUL line: $(cat "$work/nul.out")"

# Unreadable (missing, a folder) and bad usage exit 2.
for args in "$work/manca.txt" "$work" "$fixtures/import/measures.txt --library $work/manca.idb"; do
  set +e
  # shellcheck disable=SC2086
  "$cli" import $args > /dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "exit $status for $args"
done
set +e
"$cli" import > /dev/null 2>&1
status=$?
"$cli" import "$fixtures/import/measures.txt" --rule 1 > /dev/null 2>&1
status2=$?
set -e
[ "$status" -eq 2 ] && [ "$status2" -eq 2 ] || fail "usage exits $status $status2"
echo ok
