#!/usr/bin/env bash
# The sound module live, on a JACK server of its own (dummy driver, 48 kHz, 256-frame periods):
# the first open of the device "Orvial GS-Synthesizer" (SoundFont load included) as orvtool send
# takes it, best of three; then orvklang playing a dense stream of notes on 16 channels for 60 s
# at the cable's pace, and the periods the server missed meanwhile.
#   bench/bench_synth_live.sh [build directory] [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
seconds=${2:-60}
tool=$build/bin/orvtool
klang=$build/bin/orvklang
work=$(mktemp -d)
export JACK_DEFAULT_SERVER=orvbench-synthlive-$$
export JACK_NO_START_SERVER=1
jackd_pid="" klang_pid=""
cleanup() {
    # Clients first, then the server, each with SIGINT (never SIGKILL: see jack-notes).
    [ -n "$klang_pid" ] && kill -INT "$klang_pid" 2>/dev/null && wait "$klang_pid" 2>/dev/null
    [ -n "$jackd_pid" ] && kill -INT "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

best=999
for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$tool" send --device "Orvial GS" --audio jack --hex "B0 7B 00" >/dev/null
    took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    best=$(awk -v a="$best" -v b="$took" 'BEGIN { print (b < a) ? b : a }')
done
printf 'first open of the device (orvtool send, SoundFont load included): %.2f s\n' "$best"

# Notes on all 16 channels, each held for a while: the cable's 3125 bytes/s for the whole run.
python3 - "$work/dense.syx" "$seconds" <<'PY'
import sys
out, seconds = sys.argv[1], float(sys.argv[2])
data = bytearray()
for ch in range(16):
    data += bytes([0xC0 | ch, (ch * 7) % 128])
i = 0
while len(data) < seconds * 3125:
    ch = i % 16
    note = 40 + (i * 5) % 40
    data += bytes([0x90 | ch, note, 90])
    if i >= 24:  # the note started 24 steps ago ends
        j = i - 24
        data += bytes([0x80 | (j % 16), 40 + (j * 5) % 40, 0])
    i += 1
open(out, "wb").write(data)
PY
"$klang" --audio jack 2>"$work/klang.err" &
klang_pid=$!
for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q orvklang:midi_in && break; sleep 0.1; done
start=$(date +%s.%N)
"$tool" send --device orvklang:midi_in "$work/dense.syx" >/dev/null
played=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
kill -INT "$klang_pid"
wait "$klang_pid" || true
klang_pid=""
printf 'orvklang played %.0f s of dense notes at 256 frames/48 kHz: %s\n' "$played" \
    "$(grep -o '[0-9]* Aussetzer' "$work/klang.err" || echo 'no xrun count')"
