#!/usr/bin/env bash
# check_install.sh BUILD_DIR LIBDIR — installs BUILD_DIR into a temporary prefix and checks it
# as a user and another program's developer would: the files are there, the libraries carry
# their versioned names and find each other there, a program built outside the tree against the
# installed headers runs, and the desktop files pass the freedesktop validators.
set -uo pipefail
build=$1
libdir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d -t orvinstall.XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FEHLER: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    exit 1
}

for f in bin/orvialst bin/orvorgel bin/orvtool \
    "$libdir"/libkxmidi.so.1 "$libdir"/libkxdialog.so.1 "$libdir"/liborvialplatform.so.1 \
    "$libdir"/libkxmidi.so "$libdir"/libkxdialog.so "$libdir"/liborvialplatform.so \
    include/orvial/kxmidi/kxmidi.h include/orvial/kxmidi/midi_input.h \
    include/orvial/kxdialog/info_box.h include/orvial/win/mmsystem.h include/orvial/win/types.h \
    "$libdir"/pkgconfig/kxmidi.pc "$libdir"/pkgconfig/kxdialog.pc \
    "$libdir"/pkgconfig/orvial-platform.pc \
    "$libdir"/cmake/Orvial/OrvialConfig.cmake "$libdir"/cmake/Orvial/OrvialTargets.cmake \
    share/applications/de.orvial.SetUp.desktop share/applications/de.orvial.Orgel.desktop \
    share/metainfo/de.orvial.SetUp.metainfo.xml share/metainfo/de.orvial.Orgel.metainfo.xml \
    share/mime/packages/de.orvial.SetUp.xml share/bash-completion/completions/orvtool \
    share/man/man1/orvialst.1.gz share/man/man1/orvorgel.1.gz share/man/man1/orvtool.1.gz \
    share/man/de/man1/orvialst.1.gz share/man/de/man1/orvorgel.1.gz share/man/de/man1/orvtool.1.gz \
    share/doc/orvial/copyright share/doc/orvial/examples/lied.orv \
    share/doc/orvial/examples/schlagzeug.orv share/doc/orvial/examples/stimmung.orv; do
    [ -e "$prefix/$f" ] || fail "$f fehlt"
done
for size in 16 32 48 64 128 256; do
    for name in de.orvial.SetUp de.orvial.Orgel; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$name.png
        if [ ! -f "$png" ]; then
            fail "Symbol $png fehlt"
        elif ! file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA"; then
            fail "$png ist kein RGBA-PNG von $size x $size: $(file -b "$png")"
        fi
    done
done
[ -e "$prefix/include/orvial/win/testing.h" ] && fail "die Testhände sind mitinstalliert"
# The RtMidi module has no SONAME: it belongs in the product's own folder, not among the
# system's libraries.
[ -f "$prefix/$libdir/orvial/liborvialplatform-rtmidi.so" ] || fail "das RtMidi-Modul fehlt in $libdir/orvial"
for f in "$prefix/$libdir"/*.so*; do
    [ -L "$f" ] && continue
    readelf -d "$f" | grep -q "(SONAME)" || fail "$(basename "$f") ohne SONAME in $libdir"
done
# What ships is the product: no installed library holds the testing part or exports data a
# program could write to take the user's place.
ls "$prefix/$libdir" | grep -q testing && fail "die Testbibliothek ist mitinstalliert"
for f in "$prefix/$libdir"/lib*.so.1; do
    exported=$(nm -DC --defined-only "$f")
    if grep -q "win::testing::" <<<"$exported"; then
        fail "$f exportiert Testteile: $(grep -c 'win::testing::' <<<"$exported") Symbole"
    fi
    if grep -qE " [BDbd] win::detail::" <<<"$exported"; then
        fail "$f exportiert beschreibbare Daten: $(grep -E ' [BDbd] win::detail::' <<<"$exported")"
    fi
done

# Versioned names, and search paths into the installed tree only.
for lib in kxmidi kxdialog orvialplatform; do
    soname=$(readelf -d "$prefix/$libdir/lib$lib.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "lib$lib.so.1" ] || fail "lib$lib: SONAME \"$soname\""
done
for f in "$prefix"/bin/* "$prefix/$libdir"/lib*.so.1 "$prefix/$libdir"/orvial/*.so; do
    runpath=$(readelf -d "$f" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
    # shellcheck disable=SC2016 # $ORIGIN is meant literally
    case $runpath in
    *"$build"* | */build/*) fail "$f sucht Bibliotheken im Build-Ordner: $runpath" ;;
    "" | '$ORIGIN'*) ;;
    *) fail "$f hat einen festen Suchpfad: $runpath" ;;
    esac
    if ldd "$f" | grep -E "lib(kxmidi|kxdialog|orvialplatform)" | grep -v "$prefix" | grep -q .; then
        fail "$f lädt Bibliotheken von außerhalb: $(ldd "$f" | grep -E 'kx|orvial')"
    fi
done

# The installed programs answer as programs do, without a screen.
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
for p in orvialst orvorgel orvtool; do
    "$prefix/bin/$p" --version | grep -q "^$p (Orvial.*) [0-9]" || fail "$p --version"
    "$prefix/bin/$p" --help | grep -q "^Aufruf: $p" || fail "$p --help"
done

# Another program built with pkg-config, run against the installed libraries.
expected_box="Midi-Fehler: Es ist kein Midi-Ausgabegerät ausgewählt worden."
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
if flags=$(pkg-config --cflags --libs kxmidi); then
    # shellcheck disable=SC2086
    g++ -std=c++20 "$here/consumer/main.cpp" -o "$work/consumer" $flags || fail "Bauen mit pkg-config"
    out=$(LD_LIBRARY_PATH=$prefix/$libdir "$work/consumer") || fail "consumer (pkg-config) endet mit $?"
    echo "$out" | grep -qx "$expected_box" || fail "consumer (pkg-config) zeigt: $out"
else
    fail "pkg-config kennt kxmidi nicht"
fi
# ... and with find_package.
if cmake -S "$here/consumer" -B "$work/consumer-build" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/consumer.log" 2>&1 && cmake --build "$work/consumer-build" >>"$work/consumer.log" 2>&1; then
    out=$("$work/consumer-build/consumer") || fail "consumer (find_package) endet mit $?"
    echo "$out" | grep -qx "$expected_box" || fail "consumer (find_package) zeigt: $out"
    # The Qt back-end stays linked although the program names none of its symbols.
    readelf -d "$work/consumer-build/consumer_gui" | grep -q "NEEDED.*\[liborvialplatform-qt\.so\.1\]" ||
        fail "consumer_gui (find_package) lädt das Qt-Backend nicht"
else
    cat "$work/consumer.log" >&2
    fail "Bauen mit find_package"
fi

# Without the Qt back-end the program runs headless: the info box cannot be seen and returns.
if flags=$(pkg-config --cflags --libs kxdialog); then
    # shellcheck disable=SC2086
    g++ -std=c++20 "$here/consumer/info.cpp" -o "$work/info" $flags || fail "Bauen von info"
    out=$(LD_LIBRARY_PATH=$prefix/$libdir timeout 20 "$work/info") || fail "info endet mit $?"
    [ "$out" = "dlgInfo = 0" ] || fail "info (ohne Bildschirm) zeigt: $out"
else
    fail "pkg-config kennt kxdialog nicht"
fi

# What desktops read.
for d in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$d" || fail "desktop-file-validate $(basename "$d")"
done
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q "^MimeType=application/x-orvial-setup;" "$prefix/share/applications/de.orvial.SetUp.desktop" ||
    fail "das Set-Up öffnet keine .orv-Dateien"
# The desktop ties a program's windows to its entry by their WM_CLASS, the program's name; the
# texts are English with the German beside them.
for pair in SetUp:orvialst Orgel:orvorgel; do
    d=$prefix/share/applications/de.orvial.${pair%%:*}.desktop
    grep -qx "StartupWMClass=${pair#*:}" "$d" || fail "$(basename "$d"): StartupWMClass nicht ${pair#*:}"
    for key in GenericName Comment; do
        grep -q "^$key=" "$d" && grep -q "^$key\[de\]=" "$d" || fail "$(basename "$d"): $key ohne [de]"
    done
done
if update-mime-database "$prefix/share/mime" 2>"$work/mime.log"; then
    grep -q "application/x-orvial-setup:\*\.orv" "$prefix/share/mime/globs2" || fail "kein Dateimuster *.orv"
    # The compiled magic: priority 50, then the match "KX" at offset 0.
    grep -aq "^\[50:application/x-orvial-setup\]" "$prefix/share/mime/magic" || fail "keine Kennung"
    LC_ALL=C grep -aq "^>0=.\{2\}KX" "$prefix/share/mime/magic" || fail "Kennung nicht \"KX\" am Anfang"
    # What a desktop takes a file for by its bytes alone, without ".orv" in its name: a sample
    # set-up is a settings file; a file that only begins with "KX", one whose first record is no
    # entry and one cut short of the records its count names are not.
    if command -v gio >/dev/null; then
        sniff=$work/sniff
        mkdir -p "$sniff"
        cp "$here/../../examples/setups/lied.orv" "$sniff/lied"
        cp "$here/../../examples/setups/stimmung.orv" "$sniff/stimmung"
        head -c 100 "$here/../../examples/setups/lied.orv" >"$sniff/gekuerzt"
        printf 'KX ist auch der Anfang dieses Textes, der keine Set-Up Datei ist.\n' >"$sniff/text"
        { printf 'KX\001\000'; head -c 34 /dev/zero; } >"$sniff/art0"
        for f in lied stimmung gekuerzt text art0; do
            type=$(XDG_DATA_HOME=$work/nodata XDG_DATA_DIRS=$prefix/share \
                gio info -a standard::content-type "$sniff/$f" 2>/dev/null |
                sed -n 's/.*standard::content-type: //p')
            case $f in
            lied | stimmung) want=yes ;;
            *) want=no ;;
            esac
            if [ "$want" = yes ] && [ "$type" != application/x-orvial-setup ]; then
                fail "$f gilt als \"$type\", nicht als Set-Up Datei"
            elif [ "$want" = no ] && [ "$type" = application/x-orvial-setup ]; then
                fail "$f gilt als Set-Up Datei"
            fi
        done
    else
        fail "gio fehlt (libglib2.0-bin), die Dateitypen sind nicht geprüft"
    fi
else
    cat "$work/mime.log" >&2
    fail "update-mime-database"
fi
for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    cmp -s "$page" "$prefix/share/man/de/man1/$(basename "$page")" || fail "deutsche Seite weicht ab"
done

# Completion: commands, options, and the device names orvtool ports gives, blanks and all.
mkdir -p "$work/fakebin"
cat >"$work/fakebin/orvtool" <<'FAKE'
#!/bin/sh
[ "$1 $2" = "ports --inputs" ] && { printf '0\tKeyboard:in\n'; exit 0; }
printf '0\tFLUID Synth (4711):Synth input port (4711:0)\n65535\tMIDI Mapper\n'
FAKE
chmod +x "$work/fakebin/orvtool"
completion=$(PATH=$work/fakebin:$PATH bash -c '
    _filedir() { COMPREPLY=(FILES); }
    source "$1"
    ask() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _orvtool
            printf "%s|" "${COMPREPLY[@]}"; echo; }
    ask orvtool re
    ask orvtool dec
    ask orvtool send --w
    ask orvtool send --device FLU
    ask orvtool send --device 6
    ask orvtool receive --device ""
    ask orvtool export ""
' _ "$prefix/share/bash-completion/completions/orvtool")
expected_completion='receive|render|
decode|
--wait|
FLUID\ Synth\ \(4711\):Synth\ input\ port\ \(4711:0\)|
65535|
0|Keyboard:in|
FILES|'
[ "$completion" = "$expected_completion" ] || fail "Vervollständigung: $completion"

if [ "$failures" -gt 0 ]; then
    echo "$failures Fehler" >&2
    exit 1
fi
echo "Installation in Ordnung"
