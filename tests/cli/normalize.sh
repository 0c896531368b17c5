#!/bin/sh
# cavora-cli normalize: rewriting documents, problem counts, stopped reads, unreadable files.
set -eu
cli=$1 fixtures=$2 work=$3
root=$(cd "$fixtures/../.." && pwd)
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A document the program wrote comes back byte for byte, on standard output and to a file.
"$cli" normalize "$fixtures/documents/texts.kvx" > "$work/out.kvx" 2> "$work/err"
cmp "$fixtures/documents/texts.kvx" "$work/out.kvx" || fail "stdout differs"
[ ! -s "$work/err" ] || fail "unexpected stderr: $(cat "$work/err")"
"$cli" normalize "$fixtures/documents/texts.kvx" "$work/out2.kvx"
cmp "$fixtures/documents/texts.kvx" "$work/out2.kvx" || fail "OUT differs"

# Old-form line ends and a source before any node: rewritten, problem count on stderr, and
# status 4, so that a script cannot take the reading for a whole one.
printf '<project><customer>A</customer>\n<graph><source pad="0"/><node type="2" text="x"/></graph></project>' > "$work/old.kvx"
set +e
"$cli" normalize "$work/old.kvx" > "$work/old-out.kvx" 2> "$work/err"
status=$?
set -e
[ "$status" -eq 4 ] || fail "reading with problems exit $status"
grep -qx 'Graph Error: 1' "$work/err" || fail "no problem count: $(cat "$work/err")"
grep -q "text='x'" "$work/old-out.kvx" || fail "node not written"

# Without a library every component has the pins its cables and sources name, so a document
# reads whole and comes back byte for byte.
"$cli" normalize --no-library "$fixtures/documents/example.kvx" > "$work/nolib.kvx" 2> "$work/err"
cmp "$fixtures/documents/example.kvx" "$work/nolib.kvx" || fail "no-library rewrite differs"
[ ! -s "$work/err" ] || fail "unexpected stderr without library: $(cat "$work/err")"

# A cable to a node that was never read stops the read (status 3); what was read is written.
printf "<node x='96' y='48' id='12'/>\r\n<node x='5' y='5' id='12'/>\r\n<edge link='0;7' pad='1;1'/>\r\n<node x='1' y='1' id='12'/>\r\n" > "$work/link.kvx"
set +e
"$cli" normalize --no-library "$work/link.kvx" > "$work/stopped.kvx" 2> "$work/err"
status=$?
set -e
[ "$status" -eq 3 ] || fail "stopped read exit $status"
grep -qx 'List index out of bounds (7)' "$work/err" || fail "message: $(cat "$work/err")"
grep -q "<node i='1' x='5' y='5'" "$work/stopped.kvx" || fail "read part not written"
! grep -q "<node i='2'" "$work/stopped.kvx" || fail "read went on after the error"

# A malformed number names the item.
printf "<node type='3' q='1.5'/>\r\n" > "$work/bad.kvx"
set +e
"$cli" normalize "$work/bad.kvx" > /dev/null 2> "$work/err"
status=$?
set -e
[ "$status" -eq 3 ] || fail "bad number exit $status"
grep -qx "'1.5' is not a valid floating point value" "$work/err" || fail "message: $(cat "$work/err")"

# Unreadable input: status 2 and the reason.
set +e
"$cli" normalize "$work/manca.kvx" > /dev/null 2> "$work/err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "missing file exit $status"
grep -q 'manca.kvx' "$work/err" || fail "reason not given"

# A file that holds no document at all is refused (status 2) and nothing is written.
head -c 20000 /dev/urandom > "$work/garbage.kvx"
: > "$work/empty.kvx"
for f in garbage empty; do
  echo keep > "$work/out-$f.kvx"
  set +e
  "$cli" normalize "$work/$f.kvx" "$work/out-$f.kvx" 2> "$work/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$f exit $status"
  grep -q "non è un documento Cavora" "$work/err" || fail "$f message: $(cat "$work/err")"
  [ "$(cat "$work/out-$f.kvx")" = keep ] || fail "$f: OUT was written"
done

# A file not read whole is never written over with the part read: after a stopped read
# (status 3), or after a reading with problems (status 4) such as a sample cut in half, which
# reads to its end but would lose the cables it still holds in the file, or one with a NUL
# byte half way, which ends the text there.
sample="$root/examples/01-condominio.kvx"
half=$(( $(wc -c < "$sample") / 2 ))
cp "$work/link.kvx" "$work/same.kvx"
head -c "$half" "$sample" > "$work/half.kvx"
{ head -c "$half" "$sample"; printf '\000'; tail -c "+$((half + 1))" "$sample"; } > "$work/nul.kvx"
kept_onto_itself() {
  name=$1 want=$2
  cp "$work/$name.kvx" "$work/$name-kept.kvx"
  set +e
  "$cli" normalize --no-library "$work/$name.kvx" "$work/$name.kvx" 2> "$work/err"
  status=$?
  set -e
  [ "$status" -eq "$want" ] || fail "$name onto itself: exit $status, not $want"
  cmp "$work/$name-kept.kvx" "$work/$name.kvx" || fail "$name: the part read was written over its input"
  grep -q "non viene sovrascritto" "$work/err" || fail "$name: no word: $(cat "$work/err")"
}
kept_onto_itself same 3
kept_onto_itself half 4
grep -q "Graph Error: " "$work/err" || fail "half: no problem count: $(cat "$work/err")"
kept_onto_itself nul 4
set +e
"$cli" normalize --no-library "$work/half.kvx" "$work/half-copy.kvx" 2> /dev/null
status=$?
set -e
[ "$status" -eq 4 ] && [ -s "$work/half-copy.kvx" ] || fail "to another file: exit $status"

# Targets that must not be replaced: a FIFO and a read-only file stay as they are (exit 2).
mkfifo "$work/fifo.kvx"
printf 'sola lettura' > "$work/readonly.kvx"
chmod 444 "$work/readonly.kvx"
for target in fifo readonly; do
  set +e
  "$cli" normalize --no-library "$fixtures/documents/texts.kvx" "$work/$target.kvx" 2> "$work/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$target target exit $status"
  grep -q "$target.kvx" "$work/err" || fail "$target: no word: $(cat "$work/err")"
done
[ -p "$work/fifo.kvx" ] || fail "the FIFO was replaced"
[ "$(cat "$work/readonly.kvx")" = "sola lettura" ] || fail "the read-only file was replaced"
grep -q "sola lettura" "$work/err" || fail "read-only: $(cat "$work/err")"
ls -a "$work" | grep -q '^\..*\.kvx\.' && fail "a temporary file was left behind"

ln -s same.kvx "$work/link-to-same.kvx"
set +e
"$cli" normalize --no-library "$work/same.kvx" "$work/link-to-same.kvx" 2> /dev/null
set -e
cmp "$work/link.kvx" "$work/same.kvx" || fail "the input was overwritten through a link"

# Cut anywhere, a document either reads whole or says so: never fewer elements without a
# word. Every 97th byte of both samples.
for doc in "$root/examples/01-condominio.kvx" "$root/examples/02-fibra-ottica.kvx"; do
  size=$(wc -c < "$doc")
  whole=$("$cli" normalize --no-library "$doc" | grep -c '^<node\|^<edge' || true)
  cut=97
  while [ "$cut" -lt "$size" ]; do
    head -c "$cut" "$doc" > "$work/cut.kvx"
    set +e
    "$cli" normalize --no-library "$work/cut.kvx" > "$work/cut-out.kvx" 2> "$work/err"
    status=$?
    set -e
    if [ "$status" -eq 0 ] && [ ! -s "$work/err" ]; then
      got=$(grep -c '^<node\|^<edge' "$work/cut-out.kvx" || true)
      [ "$got" -eq "$whole" ] || fail "$doc cut at $cut: $got of $whole elements without a word"
    fi
    cut=$((cut + 97))
  done
done

echo ok
