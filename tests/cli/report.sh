#!/bin/sh
# cavora-cli report: the report of a sample network as a PDF file, its pages and their text,
# the sections left out on request, and failures that leave no file behind.
# Usage: sh report.sh CLI FIXTURES_DIR WORK_DIR BUILD_DIR
set -u
cli="$1"; fixtures="$2"; work="$3"; build="$4"
root="$(cd "$fixtures/../.." && pwd)"
library="$build/Data/library.idb"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A build without the Qt part has no report command: nothing here to check.
if ! "$cli" help | grep -q "^  report "; then
    echo "cavora-cli built without the report command"
    exit 0
fi
[ -f "$library" ] || fail "no supplied library at $library (target library_database)"
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool missing (poppler-utils, scripts/install-deps)"
done
# Never a display: the command draws offscreen on its own.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

sample="$root/examples/01-condominio.kvx"
areas=$(grep -c "type='3'" "$sample")
[ "$areas" -ge 1 ] || fail "the sample has no print area"

pages() { pdfinfo "$1" | sed -n 's/^Pages: *//p'; }
has() { grep -qF -- "$2" "$1" || fail "$1: no \"$2\""; }
hasnt() { grep -qF -- "$2" "$1" && fail "$1: \"$2\" should not be there"; return 0; }

# The whole report: one page per print area, the part list, the test point tables.
"$cli" report "$sample" -o "$work/full.pdf" --library "$library" --testpoints 2> "$work/full.err" \
    || fail "report: $(cat "$work/full.err")"
[ "$(pages "$work/full.pdf")" -ge $((areas + 2)) ] || fail "full: $(pages "$work/full.pdf") pages"
pdfinfo "$work/full.pdf" | grep -q "^Title: *Cavora - 01-condominio.kvx$" || fail "full: job title"
pdftotext -layout "$work/full.pdf" "$work/full.txt"
for text in "committente:" "Condominio Via dei Tigli 12" "progetto:" "pagina 1" \
    "Centrale di testa" "componenti" "Codice" "Q.Schema" "TOTALE" \
    "prezzi di listino IVA esclusa" "Test Point" "Canale" "Modulazione" "(MHz)" "(dBuV)" \
    "versione 1.60 - build 1307 - 24/09/2013"; do
    has "$work/full.txt" "$text"
done
hasnt "$work/full.txt" "TOTALE PARZIALE"
hasnt "$work/full.txt" "PAGINA"
# Pages in order: the schema, then the part list, then the test points.
first_list=$(grep -n "componenti$" "$work/full.txt" | head -1 | cut -d: -f1)
first_tp=$(grep -n "Test Point$" "$work/full.txt" | head -1 | cut -d: -f1)
[ -n "$first_list" ] && [ -n "$first_tp" ] && [ "$first_list" -lt "$first_tp" ] \
    || fail "full: sections out of order"

# Only the test points; without prices no total.
"$cli" report "$sample" -o "$work/tp.pdf" --library "$library" --no-schema --no-list \
    --testpoints 2> "$work/tp.err" || fail "test points: $(cat "$work/tp.err")"
pdftotext "$work/tp.pdf" "$work/tp.txt"
has "$work/tp.txt" "(dBuV)"
hasnt "$work/tp.txt" "Q.Schema"
"$cli" report "$sample" -o "$work/noprices.pdf" --library "$library" --no-schema --no-prices \
    2> "$work/noprices.err" || fail "no prices: $(cat "$work/noprices.err")"
pdftotext "$work/noprices.pdf" "$work/noprices.txt"
has "$work/noprices.txt" "Q.Manuale"
hasnt "$work/noprices.txt" "TOTALE"
hasnt "$work/noprices.txt" "prezzi di listino"
hasnt "$work/noprices.txt" "(dBuV)"
[ "$(pages "$work/noprices.pdf")" -eq 1 ] || fail "no prices: $(pages "$work/noprices.pdf") pages"

# A report written again replaces the earlier file whole.
cp "$work/full.pdf" "$work/again.pdf"
"$cli" report "$sample" -o "$work/again.pdf" --library "$library" --no-schema \
    2> "$work/again.err" || fail "again: $(cat "$work/again.err")"
[ "$(pages "$work/again.pdf")" -eq 1 ] || fail "again: not replaced"

# Failures: a non-zero exit, no PDF, an earlier file untouched, no temporary left behind.
echo "not a network" > "$work/bad.kvx"
printf 'earlier' > "$work/kept.pdf"
expect_failure() {
    out="$1"; shift
    "$cli" report "$@" -o "$out" --library "$library" > "$work/failure.out" 2> "$work/failure.err" \
        && fail "report $*: exit 0"
    [ -s "$work/failure.err" ] || fail "report $*: no message"
    return 0
}
expect_failure "$work/missing.pdf" "$work/no-such-file.kvx"
[ -e "$work/missing.pdf" ] && fail "missing input: a PDF was written"
expect_failure "$work/bad.pdf" "$work/bad.kvx"
[ -e "$work/bad.pdf" ] && fail "not a document: a PDF was written"
expect_failure "$work/kept.pdf" "$work/bad.kvx"
[ "$(cat "$work/kept.pdf")" = "earlier" ] || fail "missing input: the earlier file changed"
expect_failure "$work/none.pdf" "$sample" --no-schema --no-list
[ -e "$work/none.pdf" ] && fail "no section: a PDF was written"
# Every section asked for is empty: said, exit 1, no blank page written.
printf '%s\r\n' "<graph version='1.0'>" "<nodes>" "<node x='0' y='0' id='1'></node>" \
    "</nodes>" "</graph>" > "$work/no-tp.kvx"
"$cli" report "$work/no-tp.kvx" -o "$work/no-tp.pdf" --library "$library" --no-schema --no-list \
    --testpoints > /dev/null 2> "$work/no-tp.err"
status=$?
[ "$status" -eq 1 ] || fail "no test points: exit $status"
grep -qx "Nessun test point nel documento" "$work/no-tp.err" || fail "no test points: $(cat "$work/no-tp.err")"
[ -e "$work/no-tp.pdf" ] && fail "no test points: a PDF was written"
expect_failure "$work/no-such-dir/out.pdf" "$sample"
"$cli" report "$sample" > /dev/null 2>&1 && fail "report without -o: exit 0"

# A full disk (writes refused past a size, as a full disk refuses them): a non-zero exit, and
# the earlier report stays whole.
cp "$work/full.pdf" "$work/earlier.pdf"
blocks=$(( $(wc -c < "$work/full.pdf") / 2 / 512 ))
(trap '' XFSZ; ulimit -f "$blocks"; "$cli" report "$sample" -o "$work/earlier.pdf" \
    --library "$library" --no-list > /dev/null 2> "$work/full-disk.err") \
    && fail "full disk: exit 0"
[ -s "$work/full-disk.err" ] || fail "full disk: no message"
cmp "$work/full.pdf" "$work/earlier.pdf" || fail "full disk: the earlier report changed"

# A link as OUT: the report goes to the file it leads to, and the link stays.
cp "$work/full.pdf" "$work/linked.pdf"
ln -s linked.pdf "$work/link.pdf"
"$cli" report "$sample" -o "$work/link.pdf" --library "$library" --no-schema \
    2> "$work/link.err" || fail "through a link: $(cat "$work/link.err")"
[ -L "$work/link.pdf" ] || fail "the link was replaced by a file"
[ "$(pages "$work/linked.pdf")" -eq 1 ] || fail "the file behind the link was not written"

# A FIFO or a read-only file as OUT is refused (exit 2) and left as it is.
mkfifo "$work/fifo.pdf"
cp "$work/full.pdf" "$work/readonly.pdf"
chmod 444 "$work/readonly.pdf"
for target in fifo readonly; do
    "$cli" report "$sample" -o "$work/$target.pdf" --library "$library" --no-schema \
        > /dev/null 2> "$work/$target.err"
    status=$?
    [ "$status" -eq 2 ] || fail "$target OUT: exit $status"
done
[ -p "$work/fifo.pdf" ] || fail "the FIFO was replaced"
grep -q "FIFO" "$work/fifo.err" || fail "fifo: $(cat "$work/fifo.err")"
cmp "$work/full.pdf" "$work/readonly.pdf" || fail "the read-only report was replaced"
grep -q "sola lettura" "$work/readonly.err" || fail "read-only: $(cat "$work/readonly.err")"

ls -a "$work" | grep -q '^\..*\.pdf\.' && fail "a temporary file was left behind"
exit 0
