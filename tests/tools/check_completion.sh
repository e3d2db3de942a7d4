#!/usr/bin/env bash
# The bash completion of orvtool asked as bash asks it, with a stand-in orvtool on PATH that lists
# the devices given in ORVTOOL_DEVICES: each case is the words typed (the last one being
# completed) and the candidates offered, joined by "|".
#   check_completion.sh COMPLETION_FILE
set -u
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/orvtool" <<'FAKE'
#!/bin/sh
[ "$1 $2" = "ports --inputs" ] && { [ -n "$ORVTOOL_DEVICES" ] && printf '0\tKeyboard:in\n'; exit 0; }
[ -n "$ORVTOOL_DEVICES" ] && printf '0\tFLUID Synth (4711):Synth input port (4711:0)\n65535\tMIDI Mapper\n'
exit 0
FAKE
chmod +x "$work/orvtool"

ask() { # DEVICES WORD... -> the candidates
    ORVTOOL_DEVICES=$1 PATH=$work:$PATH bash -c '
        _filedir() { COMPREPLY=(FILES); }
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _orvtool
        (IFS="|"; printf "%s\n" "${COMPREPLY[*]}")
    ' _ "$completion" "${@:2}"
}

failures=0
check() { # EXPECTED DEVICES WORD...
    local expected=$1 got
    shift
    got=$(ask "$@")
    if [ "$got" != "$expected" ]; then
        echo "FEHLER: orvtool ${*:3} (Geräte: ${1:-keine}): \"$got\" statt \"$expected\"" >&2
        failures=$((failures + 1))
    fi
}

fluid='FLUID\ Synth\ \(4711\):Synth\ input\ port\ \(4711:0\)'
# Without any device nothing is offered, not a literal ''.
check '' '' orvtool send --device ''
check '' '' orvtool receive --device ''
check '' '' orvtool send --device = ''
# "--device=": split at "=" by bash (with or without text after it), or left whole.
check "0|$fluid|65535|MIDI\\ Mapper" ja orvtool send --device ''
check "0|$fluid|65535|MIDI\\ Mapper" ja orvtool send --device =
check "$fluid" ja orvtool send --device = FL
check "--device=$fluid" ja orvtool send --device=FL
check '--device=65535' ja orvtool send --device=6
check '--device=0|--device=Keyboard:in' ja orvtool receive --device=
check 'Keyboard:in' ja orvtool receive --device = K
# export's --format and its two values.
check '--format|--force' '' orvtool export --f
check 'mid|syx' '' orvtool export --format ''
check 'syx' '' orvtool export --format = s
check '--format=mid' '' orvtool export --format=m
check '--messages=sysex' '' orvtool export --messages=sy
# Files still after a value given with "=".
check 'FILES' ja orvtool send --device=0 ''
# fetch asks for its input device by --input; render takes wav and a SoundFont.
check 'Keyboard:in' ja orvtool fetch --input K
check 'pulseaudio' '' orvtool fetch --audio p
check '--soundfont' '' orvtool send --so
check '--input=0|--input=Keyboard:in' ja orvtool fetch --input=
check "$fluid" ja orvtool fetch --device FL
check 'wav' '' orvtool render --format ''
check 'FILES' '' orvtool render --soundfont ''
check 'decode|export|fetch|import|list|ports|receive|render|send|--help|--version' '' orvtool ''
[ "$failures" -eq 0 ] || { echo "$failures Fälle falsch" >&2; exit 1; }
echo "Vervollständigung in Ordnung"
