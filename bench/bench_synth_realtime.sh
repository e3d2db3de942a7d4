#!/usr/bin/env bash
# orvklang's real-time path on JACK servers of its own (dummy driver, 48 kHz): the periods it
# missed while a dense stream of notes on all 16 parts arrives at the cable's pace, at 128 and at
# 256 frames a period; then the time from a note-on on orvklang:midi_in to its first sound on
# orvklang-audio:left (bench/note_latency_probe.c, both in the server's frames), for a note sent
# at the start of a 256-frame period and for one sent half-way through it, the median of 20.
#   bench/bench_synth_realtime.sh [build directory] [seconds per period size]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-30}
tool=$build/bin/orvtool
klang=$build/bin/orvklang
work=$(mktemp -d)
export JACK_NO_START_SERVER=1
jackd_pid="" klang_pid=""
stop() {
    # Clients first, then the server, each with SIGINT (never SIGKILL: see jack-notes).
    [ -n "$klang_pid" ] && kill -INT "$klang_pid" 2>/dev/null && wait "$klang_pid" 2>/dev/null
    klang_pid=""
    [ -n "$jackd_pid" ] && kill -INT "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
    jackd_pid=""
    return 0
}
cleanup() {
    stop
    rm -rf "$work"
}
trap cleanup EXIT

# A server of its own at $1 frames a period, with orvklang playing on it.
start() {
    export JACK_DEFAULT_SERVER=orvbench-realtime-$$-$1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "$1" >"$work/jackd.log" 2>&1 &
    jackd_pid=$!
    for _ in $(seq 50); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
    "$klang" --audio jack 2>"$work/klang.err" &
    klang_pid=$!
    for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q orvklang:midi_in && break; sleep 0.1; done
}

# Notes on all 16 parts, each held for 24 steps: the cable's 3125 bytes/s for the whole run.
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
    if i >= 24:
        j = i - 24
        data += bytes([0x80 | (j % 16), 40 + (j * 5) % 40, 0])
    i += 1
open(out, "wb").write(data)
PY

for frames in 128 256; do
    start "$frames"
    "$tool" send --device orvklang:midi_in "$work/dense.syx" >/dev/null
    kill -INT "$klang_pid"
    wait "$klang_pid" || true
    klang_pid=""
    printf 'orvklang, %s s of dense notes on 16 parts at %s frames/48 kHz: %s\n' "$seconds" \
        "$frames" "$(grep -o '[0-9]* Aussetzer' "$work/klang.err" || echo 'no xrun count')"
    stop
done

cc -O2 -o "$work/probe" "$here/note_latency_probe.c" -ljack -lm
start 256
# Dry, so that a note's tail has gone before the next one.
"$tool" send --device orvklang:midi_in --hex "F0 41 10 56 12 00 00 01 00 7F F7" >/dev/null
for offset in 0 128; do
    printf 'note-on to sound, sent at frame %s of a 256-frame period: %s\n' "$offset" \
        "$("$work/probe" "$offset" 20 | tail -1)"
done
stop
