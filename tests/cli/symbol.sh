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

# decompile: white space ignored, upper-case digits accepted, exact lines with LF, a final end
# byte accepted (bytes after it are damage, below)
printf '01 00 00 00 00 05\n04 02 01\t09 00 00 03 00\n0D 01 00 41 00 00\n' \
    | "$CLI" symbol decompile >"$WORK/out.txt"
printf "%s\n" "<grid value='5' />" "<pad x='2' y='-1' type='1' />" "<rectangle rx='3' />" \
    "<text x='1' value='A' />" >"$WORK/expected.txt"
cmp "$WORK/expected.txt" "$WORK/out.txt" || fail "decompile"

# back through compile: the grid returns to the header, the left-out ry takes rx
got=$("$CLI" symbol compile <"$WORK/out.txt")
[ "$got" = "01000000000504020109000003030d01004100" ] || fail "ricompilazione: $got"

# bad input: a clear message, exit 2, nothing on standard output
check_bad() {
    status=0
    printf "%s" "$1" | "$CLI" symbol decompile >"$WORK/bad.out" 2>"$WORK/bad.err" || status=$?
    [ "$status" -eq 2 ] || fail "decompile '$1': uscita $status"
    [ ! -s "$WORK/bad.out" ] || fail "decompile '$1': uscita non vuota"
    grep -q "$2" "$WORK/bad.err" || fail "decompile '$1': messaggio '$(cat "$WORK/bad.err")'"
}
check_bad "01 0g" "carattere 'g' non esadecimale alla posizione 5"
check_bad "01 2" "numero dispari di cifre esadecimali (3)"

# damage: the output is still written, the loss is told on stderr, exit 3
check_damaged() {
    status=0
    printf "%s" "$2" | "$CLI" symbol "$1" >"$WORK/damaged.out" 2>"$WORK/damaged.err" || status=$?
    [ "$status" -eq 3 ] || fail "$1 '$2': uscita $status"
    [ "$(cat "$WORK/damaged.out")" = "$3" ] || fail "$1 '$2': uscita '$(cat "$WORK/damaged.out")'"
    grep -q "$4" "$WORK/damaged.err" || fail "$1 '$2': messaggio '$(cat "$WORK/damaged.err")'"
}
# an opcode nobody writes ends the walk: the rest is not read
check_damaged decompile "01 00 00 00 00 08 03 00 00 07 00" "<pad />" \
    "codice di comando sconosciuto 7 al byte 9"
check_damaged decompile "02 04 09 00 00" "<grid value='4' />" "comando 9 al byte 2 troncato"
check_damaged decompile "02 04 00 02 05" "<grid value='4' />" "byte di fine al byte 2 seguito da 2 byte"
# 3 or 4 bytes before the first pad are written over by the header
check_damaged compile "<brush color='5'/><pad/>" "010000000008030000" \
    "i comandi prima del primo terminale (<brush>, 3 byte) vanno persi"
check_damaged compile "<grid value='2'/><grid value='4'/><pad/>" "010000000008030000" "vanno persi"
# 5 or more: no header, and the pads are no pins
check_damaged compile "<moveto/><moveto/><pad/>" "050000050000030000" \
    "manca l'intestazione dei terminali"
check_damaged compile "<pad/><lineto/><pad/>" "010000000008030000060000030000" \
    "non è un terminale del componente"

# what the rules change is no damage: a lone grid moves into the header, ry 0 reads as rx
got=$(printf "%s" "<grid value='4'/><pad/><rectangle rx='2' ry='0'/>" | "$CLI" symbol compile) \
    || fail "compile con griglia: uscita $?"
[ "$got" = "0100000000040300000900000200" ] || fail "compile con griglia: $got"
got=$(printf '0900000200' | "$CLI" symbol decompile) || fail "decompile ry 0: uscita $?"
[ "$got" = "<rectangle rx='2' />" ] || fail "decompile ry 0: $got"

# styles are written as signed bytes; both spellings give the same byte
got=$(printf '0b00c800 0c00c8' | "$CLI" symbol decompile)
[ "$got" = "$(printf "%s\n" "<pen style='-56' />" "<brush style='-56' />")" ] || fail "stili: $got"
for style in 200 -56; do
    got=$(printf "%s" "<pen style='$style'/><brush style='$style'/>" | "$CLI" symbol compile)
    [ "$got" = "0b00c8000c00c8" ] || fail "stile $style: $got"
done

status=0
"$CLI" symbol </dev/null >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "symbol senza argomenti: uscita $status"
exit 0
