#!/bin/sh
# The sample networks in examples/ against the supplied library of the build: they read back
# as the program would save them, and their analysis finds no clash, no overload, every
# outlet socket within the limits of its modulation (under both level rules) and every
# optical converter inside its input window.
# Usage: sh examples.sh CLI FIXTURES_DIR WORK_DIR BUILD_DIR
set -u
cli="$1"; fixtures="$2"; work="$3"; build="$4"
root="$(cd "$fixtures/../.." && pwd)"
library="$build/Data/library.idb"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

[ -f "$library" ] || fail "no supplied library at $library (target library_database)"
"$cli" library check "$library" > "$work/check.out" 2>&1 || fail "library check: $(cat "$work/check.out")"

# Outlet sockets: the pads of type '2' of each article symbol (pads come first, in pin order).
: > "$work/sockets"
for sym in "$root"/data/library/symbols/article-*.sym; do
    id="${sym##*/article-}"; id="${id%.sym}"
    grep '^<pad' "$sym" | grep -n "type='2'" | cut -d: -f1 | while read -r pin; do
        echo "$id $pin" >> "$work/sockets"
    done
done
[ -s "$work/sockets" ] || fail "no outlet socket in the library symbols"

# Optical converters named by the factory settings.
converters="$(sed -n 's/^IDsConverter=//p' "$root/data/library/tOptions.ini" | tr -d '\r')"
[ -n "$converters" ] || fail "no IDsConverter in tOptions.ini"

count=0
for doc in "$root"/examples/*.kvx; do
    [ -e "$doc" ] || fail "no sample network in $root/examples"
    name="${doc##*/}"
    count=$((count + 1))

    "$cli" normalize "$doc" --library "$library" > "$work/$name.saved" 2> "$work/$name.err" \
        || fail "$name: normalize: $(cat "$work/$name.err")"
    [ -s "$work/$name.err" ] && fail "$name: read with problems: $(cat "$work/$name.err")"
    cmp -s "$doc" "$work/$name.saved" || fail "$name: not as the program saves it"

    "$cli" analyse "$doc" --library "$library" > "$work/$name.txt" 2>&1 || fail "$name: analyse"
    grep -q '^Avviso' "$work/$name.txt" && fail "$name: warnings: $(grep '^Avviso' "$work/$name.txt")"
    grep -q ', pin [0-9]*):$' "$work/$name.txt" || fail "$name: no test point in the plain output"

    for rule in 0 1; do
        out="$work/$name.rule$rule.json"
        "$cli" analyse "$doc" --library "$library" --json --rule "$rule" > "$out" 2> "$work/err" \
            || fail "$name: analyse --json: $(cat "$work/err")"
        grep -q '"clashes": 0, "overloads": 0, "stale": false' "$out" \
            || fail "$name (rule $rule): clashes, overloads or no result: $(head -3 "$out")"
        grep -q '"warnings": \[\]' "$out" || fail "$name (rule $rule): warnings"
        awk -v sockets="$work/sockets" -v converters="$converters" -v doc="$name" -v rule="$rule" '
            BEGIN {
                while ((getline line < sockets) > 0) { split(line, w, " "); socket[w[1] " " w[2]] = 1; hasSocket[w[1]] = 1 }
                n = split(converters, c, ","); for (i = 1; i <= n; i++) conv[c[i] + 0] = 1
                bad = 0; outlets = 0; convs = 0
            }
            function num(s, key,   at) {  # the number after key in s
                at = index(s, key); if (!at) return ""
                return substr(s, at + length(key)) + 0
            }
            index($0, "{\"node\": ") {
                node = num($0, "{\"node\": "); id = num($0, "\"id\": ")
                if (num($0, "\"overload\": ") != 0) { print doc ": node " node " (article " id ") overloaded"; bad = 1 }
                rest = $0
                while ((at = index(rest, "{\"pin\": ")) > 0) {
                    rest = substr(rest, at + 8)
                    nxt = index(rest, "{\"pin\": "); pin = (nxt ? substr(rest, 1, nxt - 1) : rest)
                    p = pin + 0
                    if ((id " " p) in socket) {
                        outlets++
                        if (!index(pin, "{\"f\": ")) { print doc ": node " node " socket " p " receives nothing"; bad = 1 }
                        if (index(pin, "\"out\": true")) { print doc " (rule " rule "): node " node " socket " p " out of limits"; bad = 1 }
                    }
                    if ((id + 0) in conv && p == 1) {
                        convs++
                        if (!index(pin, "{\"f\": -1, \"l\": ")) { print doc ": converter node " node " gets no light"; bad = 1 }
                        else {
                            l = num(pin, "{\"f\": -1, \"l\": ")
                            if (!(l > -15 && l < 0)) { print doc ": converter node " node " receives " l " dBm"; bad = 1 }
                        }
                    }
                }
            }
            END {
                if (outlets == 0) { print doc ": no outlet socket in the network"; bad = 1 }
                print doc ": " outlets " outlet sockets, " convs " converters checked"
                exit bad
            }' "$out" > "$work/$name.rule$rule.check" || fail "$(cat "$work/$name.rule$rule.check")"
    done
done
[ "$count" -ge 2 ] || fail "expected at least two sample networks, found $count"

# The optical sample has converters, all inside their window (checked above).
grep -q ' [1-9][0-9]* converters checked' "$work"/*fibra*.rule1.check 2> /dev/null \
    || fail "the optical sample has no converter"
cat "$work"/*.rule1.check

# Opened with an older library that lacks one of its articles, each sample says so (exit 4),
# and saving it elsewhere loses nothing: read again with the full library it is the sample
# itself.
for doc in "$root"/examples/*.kvx; do
    name="${doc##*/}"
    article="$(grep -o "^<node [^>]* id='[0-9]*'" "$doc" | grep -v "type=" | head -1 | sed "s/.* id='//; s/'//")"
    [ -n "$article" ] || fail "$name: no component"
    cp "$library" "$work/older.idb"
    sqlite3 "$work/older.idb" "DELETE FROM taArticles WHERE ID = $article" || fail "sqlite3"
    status=0
    "$cli" normalize "$doc" "$work/$name.older" --library "$work/older.idb" 2> "$work/err" \
        || status=$?
    [ "$status" -eq 4 ] || fail "$name: with the older library, exit $status: $(cat "$work/err")"
    grep -q '^Graph Error: [1-9]' "$work/err" || fail "$name: article $article missing without a word"
    "$cli" normalize "$work/$name.older" --library "$library" > "$work/$name.again" 2> "$work/err" \
        || fail "$name: reopening: $(cat "$work/err")"
    cmp -s "$doc" "$work/$name.again" || fail "$name: saving with the older library lost something"
done
echo "ok"
