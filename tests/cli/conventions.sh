#!/bin/sh
# cavora-cli's conventions: help and version on request (exit 0, on standard output), and a
# wrong option or argument answered with the command's usage on standard error (exit 2).
set -u
cli=$1 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Asked for: the text on standard output, nothing on standard error, exit 0.
asked() {
  want=$1; shift
  "$cli" "$@" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$*: exit $status"
  [ ! -s "$work/err" ] || fail "$*: on standard error: $(cat "$work/err")"
  grep -q -- "$want" "$work/out" || fail "$*: '$want' not in: $(cat "$work/out")"
}
asked "^Uso:" --help
asked "^Uso:" -h
asked "^Uso:" help
asked "^cavora-cli versione 1.60 - build 1307" --version
for command in normalize analyse import design report partlist library symbol; do
  # A build without the Qt part has no report command.
  [ "$command" = report ] && ! "$cli" help | grep -q "^  report " && continue
  asked "^uso: cavora-cli $command" help "$command"
  asked "^uso: cavora-cli $command" "$command" --help
  asked "^uso: cavora-cli $command" "$command" -h
done
# The exit statuses are documented where the commands are.
asked "4 documento letto con problemi" help
asked "^uso: cavora-cli normalize" normalize some.kvx --help

# Wrong: the usage on standard error, nothing on standard output, exit 2.
wrong() {
  want=$1; shift
  "$cli" "$@" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$*: exit $status"
  [ ! -s "$work/out" ] || fail "$*: on standard output: $(cat "$work/out")"
  grep -q -- "$want" "$work/err" || fail "$*: '$want' not in: $(cat "$work/err")"
}
wrong "Uso:"
wrong "comando sconosciuto: nessuno" nessuno
wrong "comando sconosciuto: nessuno" help nessuno
wrong "opzione sconosciuta: --nessuna" normalize x.kvx --nessuna
wrong "^uso: cavora-cli normalize" normalize x.kvx --nessuna
wrong "^uso: cavora-cli analyse" analyse
wrong "regola non valida: x" analyse x.kvx --rule x
wrong "opzione sconosciuta: --csv" partlist x.kvx --csv
wrong "argomento non previsto: y.txt" import x.txt y.txt
wrong "^uso: cavora-cli library" library nessuno
wrong "^uso: cavora-cli library" library build
wrong "^uso: cavora-cli symbol" symbol
wrong "uso: cavora-cli design" design --nessuna
echo ok
