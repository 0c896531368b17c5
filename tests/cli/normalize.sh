#!/bin/sh
# cavora-cli normalize: rewriting documents, problem counts, stopped reads, unreadable files.
set -eu
cli=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A document the program wrote comes back byte for byte, on standard output and to a file.
"$cli" normalize "$fixtures/documents/texts.kvx" > "$work/out.kvx" 2> "$work/err"
cmp "$fixtures/documents/texts.kvx" "$work/out.kvx" || fail "stdout differs"
[ ! -s "$work/err" ] || fail "unexpected stderr: $(cat "$work/err")"
"$cli" normalize "$fixtures/documents/texts.kvx" "$work/out2.kvx"
cmp "$fixtures/documents/texts.kvx" "$work/out2.kvx" || fail "OUT differs"

# Old-form line ends and a source before any node: rewritten, problem count on stderr.
printf '<project><customer>A</customer>\n<graph><source pad="0"/><node type="2" text="x"/></graph></project>' > "$work/old.kvx"
"$cli" normalize "$work/old.kvx" > "$work/old-out.kvx" 2> "$work/err"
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

# Binary garbage never crashes.
head -c 20000 /dev/urandom > "$work/garbage.kvx"
set +e
"$cli" normalize "$work/garbage.kvx" > /dev/null 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || fail "garbage exit $status"
echo ok
