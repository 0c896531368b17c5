#!/bin/sh
# Builds the fixture library with the command-line tool and checks it; then a broken one.
# Usage: sh library.sh CLI FIXTURES_DIR WORK_DIR BUILD_DIR
set -u
cli="$1"; fixtures="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

"$cli" library build "$fixtures/library" -o "$work/Data/library.idb" || fail "build of the fixture"
[ -f "$work/Data/library.idb" ] || fail "no library file"
"$cli" library check "$work/Data/library.idb" > "$work/clean.out" 2>&1
[ $? -eq 0 ] || fail "check of the fixture: $(cat "$work/clean.out")"

# A band of an article that does not exist and a cable without its attenuation row.
cp -R "$fixtures/library" "$work/broken"
printf '50\t999\t47\t862\n' >> "$work/broken/taBands.tsv"
grep -v '^14	1	2	' "$fixtures/library/taValues.tsv" > "$work/broken/taValues.tsv"

# Refused by default (a negative answer, exit 1), and nothing is left behind.
"$cli" library build "$work/broken" -o "$work/broken.idb" > "$work/refused.out" 2>&1
[ $? -eq 1 ] || fail "a broken source must not build by default"
[ ! -e "$work/broken.idb" ] || fail "a refused build left a file"
grep -q "Banda 50" "$work/refused.out" || fail "refusal does not name the band: $(cat "$work/refused.out")"

"$cli" library build "$work/broken" -o "$work/broken.idb" --allow-problems 2> /dev/null \
    || fail "build with --allow-problems"
"$cli" library check "$work/broken.idb" > "$work/broken.out" 2> /dev/null
[ $? -eq 1 ] || fail "check of a broken library must exit 1"
grep -q "^Banda 50: l'articolo 999 non esiste$" "$work/broken.out" || fail "band problem missing"
grep -q "^Cavo 101 (FO SK-SK): manca la riga di attenuazione C=2 R=1$" "$work/broken.out" \
    || fail "cable problem missing: $(cat "$work/broken.out")"
[ "$(wc -l < "$work/broken.out")" -eq 2 ] || fail "unexpected problems: $(cat "$work/broken.out")"

# A library the program cannot open is no clean library: a field it reads taken away, a
# number turned into text.
cp "$work/Data/library.idb" "$work/nofield.idb"
sqlite3 "$work/nofield.idb" "ALTER TABLE taArticles DROP COLUMN NoiseFigure" \
    || fail "sqlite3 cannot change the copy"
"$cli" library check "$work/nofield.idb" > "$work/nofield.out" 2> /dev/null
[ $? -eq 1 ] || fail "check of a library without NoiseFigure must exit 1"
grep -q "^Nella tabella taArticles manca il campo NoiseFigure$" "$work/nofield.out" \
    || fail "missing field not told: $(cat "$work/nofield.out")"
cp "$work/Data/library.idb" "$work/wrongtype.idb"
sqlite3 "$work/wrongtype.idb" "UPDATE taBands SET F2 = 'molto' WHERE ID = 3" \
    || fail "sqlite3 cannot change the copy"
"$cli" library check "$work/wrongtype.idb" > "$work/wrongtype.out" 2> /dev/null
[ $? -eq 1 ] || fail "check of a library with a text for a number must exit 1"
grep -q "^taBands.F2: 1 riga con un testo invece di un numero (ID 3)$" "$work/wrongtype.out" \
    || fail "wrong type not told: $(cat "$work/wrongtype.out")"

# A field the program only shows may hold a text where the builder writes a number: the
# library is clean all the same.
cp "$work/Data/library.idb" "$work/textbw.idb"
sqlite3 "$work/textbw.idb" "ALTER TABLE tfModulations DROP COLUMN BW;
    ALTER TABLE tfModulations ADD COLUMN BW TEXT; UPDATE tfModulations SET BW = '8'" \
    || fail "sqlite3 cannot change the copy"
"$cli" library check "$work/textbw.idb" > "$work/textbw.out" 2>&1
[ $? -eq 0 ] || fail "a text in BW is no problem: $(cat "$work/textbw.out")"

# Unreadable files exit 2.
echo "non sono una libreria" > "$work/text.idb"
"$cli" library check "$work/text.idb" 2> /dev/null; [ $? -eq 2 ] || fail "text file must exit 2"
"$cli" library check "$work/missing.idb" 2> /dev/null; [ $? -eq 2 ] || fail "missing file must exit 2"
[ ! -e "$work/missing.idb" ] || fail "check created the missing file"

# Usage errors exit 2.
"$cli" library build "$fixtures/library" 2> /dev/null; [ $? -eq 2 ] || fail "build without -o"
echo "ok"
