#!/bin/sh
# symbol compile / decompile end to end: byte code as hexadecimal, text lines, bad input.
set -e
CLI=$1
WORK=$3
mkdir -p "$WORK"

fail() { echo "FALLITO: $*" >&2; exit 1; }

# compile: header rule, negated y, text with its 0 byte
got=$(printf "%s" "<grid value='4'/><pad x='1' type='sk'/><text x='1' value='A'/>" | "$CLI" symbol compile)
[ "$got" = "0100000000041001000d01004100" ] || fail "compile: $got"

got=$(printf "%s" "<pad x='2' y='1'/>" | "$CLI" symbol compile)
[ "$got" = "0100000000080302ff" ] || fail "compile pad: $got"

# nothing to compile: an empty line
printf "%s" "<pad x='1'>" | "$CLI" symbol compile >"$WORK/empty.hex"
printf '\n' | cmp -s - "$WORK/empty.hex" || fail "compile vuoto"

# decompile: white space ignored, upper-case digits accepted, exact lines with LF
printf '01 00 00 00 00 05\n04 02 01\t09 00 00 03 00\n0D 01 00 41 00 00 02 09\n' \
    | "$CLI" symbol decompile >"$WORK/out.txt"
printf "%s\n" "<grid value='5' />" "<pad x='2' y='-1' type='1' />" "<rectangle rx='3' />" \
    "<text x='1' value='A' />" >"$WORK/expected.txt"
cmp "$WORK/expected.txt" "$WORK/out.txt" || fail "decompile"

# back through compile: the grid returns to the header, the left-out ry takes rx
got=$("$CLI" symbol compile <"$WORK/out.txt")
[ "$got" = "01000000000504020109000003030d01004100" ] || fail "ricompilazione: $got"

# bad input: a clear message, exit 1, nothing on standard output
check_bad() {
    status=0
    printf "%s" "$1" | "$CLI" symbol decompile >"$WORK/bad.out" 2>"$WORK/bad.err" || status=$?
    [ "$status" -eq 1 ] || fail "decompile '$1': uscita $status"
    [ ! -s "$WORK/bad.out" ] || fail "decompile '$1': uscita non vuota"
    grep -q "$2" "$WORK/bad.err" || fail "decompile '$1': messaggio '$(cat "$WORK/bad.err")'"
}
check_bad "01 0g" "carattere 'g' non esadecimale alla posizione 5"
check_bad "01 2" "numero dispari di cifre esadecimali (3)"

status=0
"$CLI" symbol </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "symbol senza argomenti: uscita $status"
exit 0
