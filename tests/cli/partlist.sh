#!/bin/sh
# cavora-cli partlist: the bill of materials as JSON, as tab-separated text and as a table;
# exit codes.
set -eu
cli=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" library build "$fixtures/library" -o "$work/library.idb" > /dev/null
lib="$work/library.idb"

# An amplifier feeding two outlets through 20 m and 10,5 m of coax, a test point (its link has
# no article), an article the library lacks, and two manual entries of loads (2 and 0,5).
doc="$work/net.kvx"
printf '%s\r\n' "<project>" "<graph version='1.0'>" "<nodes>" \
  "<node i='0' x='96' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='10'></node>" \
  "<node i='1' x='200' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='13'></node>" \
  "<node i='2' x='300' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='13'></node>" \
  "<node i='3' x='0' y='0' r='0' type='1' q='2' id='14'></node>" \
  "<node i='4' x='400' y='96' r='0' type='4' text='TP_1' id='0'></node>" \
  "<node i='5' x='400' y='48' r='0' regulation='0;0;0;0;0;0;0;0' id='999'></node>" \
  "<node i='6' x='0' y='0' r='0' type='1' q='0,5' id='14'></node>" \
  "</nodes>" "<edges>" \
  "<edge link='0;1' pad='2;1' points='0' length='20' id='100'/>" \
  "<edge link='0;2' pad='2;1' points='0' length='10,5' id='100'/>" \
  "<edge link='2;4' pad='2;0' length='0' id='0'/>" \
  "</edges>" "</graph>" "</project>" > "$doc"
cp "$doc" "$work/before.kvx"

"$cli" partlist "$doc" --library "$lib" --json > "$work/out.json" 2> "$work/err.txt"
# The unknown article is reported as the program reports it, and the list is still made.
grep -qx 'Graph Error: 1' "$work/err.txt" || fail "stderr: $(cat "$work/err.txt")"
if command -v python3 > /dev/null; then
  python3 - "$work/out.json" <<'EOF' || fail "json: $(cat "$work/out.json")"
import json, sys
from decimal import Decimal, ROUND_HALF_UP
doc = json.load(open(sys.argv[1]))  # exactly one object, nothing after it
assert set(doc) == {"lines", "total"}, doc.keys()
keys = {"id", "article", "code", "description", "schema", "manual", "price", "amount"}
for line in doc["lines"]:
    assert set(line) == keys, line
# Prices of the fixture library; the missing article has none.
want = [  # id, article, code, schema, manual, price: in the order of the article column
    (999, "???", "", 1, 0, 0),
    (10, "AMP 30", "AM3010", 1, 0, 85.5),
    (14, "CAR 75", "CA0075", 0, 2.5, 0.8),
    (100, "CX 5", "CX0005", 30.5, 0, 0.45),
    (13, "PR TV", "PR0010", 2, 0, 3.2),
]
got = [(l["id"], l["article"], l["code"], l["schema"], l["manual"], l["price"]) for l in doc["lines"]]
assert got == want, got
cents = lambda x: Decimal(str(x)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
total = Decimal(0)
for line, w in zip(doc["lines"], want):
    amount = cents(Decimal(repr(w[5])) * (Decimal(repr(w[3])) + Decimal(repr(w[4]))))
    assert cents(line["amount"]) == amount and abs(line["amount"] - float(amount)) < 1e-9, (line, amount)
    total += amount
assert abs(doc["total"] - float(total)) < 1e-9, (doc["total"], total)
assert doc["lines"][0]["description"] == ""
EOF
else
  grep -q '"id": 100, "article": "CX 5", "code": "CX0005", "description": "Cavo coassiale 5 mm", "schema": 30.5, "manual": 0, "price": 0.45, "amount": 13.73}' "$work/out.json" \
    || fail "json line: $(cat "$work/out.json")"
  grep -q '"total": 107.63}' "$work/out.json" || fail "json total"
fi
# The manual entries were merged for the list only: the file is untouched.
cmp "$doc" "$work/before.kvx" || fail "document changed"

# Tab-separated: captions, then one line of seven cells per article in the displayed form.
"$cli" partlist "$doc" --library "$lib" --tsv > "$work/out.tsv" 2> /dev/null
[ "$(wc -l < "$work/out.tsv")" -eq 6 ] || fail "tsv lines: $(cat "$work/out.tsv")"
awk -F'\t' 'NF != 7 { bad = 1 } END { exit bad }' "$work/out.tsv" || fail "tsv cells"
tab=$(printf '\t')
head -1 "$work/out.tsv" | grep -qx "Articolo${tab}Codice${tab}Descrizione${tab}Q schema${tab}Q manuale${tab}Prezzo${tab}Importo" \
  || fail "tsv captions"
grep -qx "CX 5${tab}CX0005${tab}Cavo coassiale 5 mm${tab}30,50${tab}${tab}0,4500${tab}13,73" "$work/out.tsv" \
  || fail "tsv coax"
grep -qx "CAR 75${tab}CA0075${tab}Carico 75 ohm${tab}${tab}2,50${tab}0,8000${tab}2,00" "$work/out.tsv" \
  || fail "tsv manual entry"
grep -qx "???${tab}${tab}${tab}1,00${tab}${tab}${tab}0,00" "$work/out.tsv" || fail "tsv missing article"

# Without a flag: a readable table with the note and the total under it.
"$cli" partlist "$doc" --library "$lib" > "$work/out.txt" 2> /dev/null
tail -1 "$work/out.txt" | grep -q 'prezzi di listino IVA esclusa *107,63$' || fail "plain footer: $(tail -1 "$work/out.txt")"
grep -q '^CX 5 *CX0005 *Cavo coassiale 5 mm *30,50 *0,4500 *13,73$' "$work/out.txt" || fail "plain row"

# Wrong use, unreadable document or library: exit 2; a malformed value: exit 3.
check() {
  want=$1; shift
  set +e
  "$cli" partlist "$@" > /dev/null 2>&1
  status=$?
  set -e
  [ "$status" -eq "$want" ] || fail "exit $status, not $want, for: $*"
}
check 2
check 2 "$doc" --tsv --json --library "$lib"
check 2 "$doc" --csv --library "$lib"
check 2 "$work/manca.kvx" --library "$lib"
check 2 "$doc" --library "$work/manca.idb"
printf "<node type='1' q='1.5' id='13'/>\r\n" > "$work/bad.kvx"
check 3 "$work/bad.kvx" --library "$lib"
echo ok
