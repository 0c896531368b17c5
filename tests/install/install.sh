#!/bin/sh
# Installs the build into a temporary prefix (with a blank in its name) and starts the
# installed programs from a folder without Data/, so that they must find what was installed.
# Usage: sh install.sh CMAKE BUILD_DIR WORK_DIR GUI(0|1) SOURCE_DIR
set -u
cmake="$1"; build="$2"; work="$3"; gui="$4"; src="$5"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"; mkdir -p "$work/empty"
prefix="$work/prefix con spazio"

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.out" 2>&1 \
    || fail "install: $(cat "$work/install.out")"
installed="bin/cavora-cli share/cavora/Data/library.idb"
[ "$gui" = 1 ] && installed="$installed bin/cavora share/cavora/Cavora.rtf
    share/applications/cavora.desktop share/icons/hicolor/scalable/apps/cavora.svg
    share/mime/packages/cavora.xml"
for f in $installed; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/cavora-cli" ] || fail "cavora-cli is not executable"

cd "$work/empty" || fail "no working folder"
"$prefix/bin/cavora-cli" library check "$prefix/share/cavora/Data/library.idb" > check.out 2>&1 \
    || fail "installed library check: $(cat check.out)"
# No library named: the one in the installed data folder is the only one to find.
"$prefix/bin/cavora-cli" analyse "$src/examples/01-condominio.kvx" > analyse.out 2>&1 \
    || fail "analyse with the installed library: $(cat analyse.out)"

if [ "$gui" = 1 ]; then
    QT_QPA_PLATFORM=offscreen "$prefix/bin/cavora" --version > version.out 2>&1 \
        || fail "installed cavora --version: $(cat version.out)"
    grep -q "^Cavora versione 1.60" version.out || fail "version line: $(cat version.out)"
    grep -qF "Libreria 1.50 - " version.out || fail "library version: $(cat version.out)"
    grep -qF ": $prefix/share/cavora/Data/library.idb" version.out \
        || fail "not the installed library: $(cat version.out)"
    grep -qxF "Guida: $prefix/share/cavora/Cavora.rtf" version.out \
        || fail "not the installed help: $(cat version.out)"

    entry="$prefix/share/applications/cavora.desktop"
    grep -qxF "Exec=\"$prefix/bin/cavora\" %f" "$entry" || fail "Exec line: $(grep Exec "$entry")"
    grep -qxF "MimeType=application/x-cavora;" "$entry" || fail "no MIME type in the entry"
    if command -v desktop-file-validate > /dev/null; then
        desktop-file-validate "$entry" || fail "desktop entry does not validate"
    fi
    grep -qF '<glob pattern="*.kvx"/>' "$prefix/share/mime/packages/cavora.xml" \
        || fail "no *.kvx glob"
    if command -v update-mime-database > /dev/null; then
        update-mime-database "$prefix/share/mime" > mime.out 2>&1 || fail "update-mime-database: $(cat mime.out)"
        grep -q "application/x-cavora" "$prefix/share/mime/globs2" || fail "type not registered"
    fi

    # A packager's staged install: files under DESTDIR, the entry naming the final place.
    DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/cavora > stage.out 2>&1 \
        || fail "staged install: $(cat stage.out)"
    grep -qxF 'Exec="/opt/cavora/bin/cavora" %f' "$work/stage/opt/cavora/share/applications/cavora.desktop" \
        || fail "staged entry"
    [ -f "$work/stage/opt/cavora/bin/cavora" ] || fail "staged program"
fi
exit 0
