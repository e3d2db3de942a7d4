#!/usr/bin/env python3
"""Writes a dense 16-part phrase as a Standard MIDI File: every channel plays a different
instrument, eighth notes in chords of three on the melodic channels and a busy pattern on the drum
channel, for the given seconds at 120 beats a minute.
   make_dense_phrase.py OUT.mid [SECONDS]"""
import struct
import sys


def var(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def main():
    out = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    division = 480
    eighth = division // 2
    steps = int(seconds * 4)  # eighths at 120 bpm
    events = []  # (tick, order, bytes)
    for ch in range(16):
        if ch != 9:
            events.append((0, 0, bytes([0xC0 | ch, (ch * 8 + 1) % 128])))
        events.append((0, 0, bytes([0xB0 | ch, 7, 90])))
    for step in range(steps):
        t = step * eighth
        for ch in range(16):
            if ch == 9:
                notes = [36 if step % 2 == 0 else 38, 42]
            else:
                root = 36 + (ch * 5 + step * 2) % 36
                notes = [root, root + 4, root + 7]
            for n in notes:
                events.append((t, 1, bytes([0x90 | ch, n, 80])))
                events.append((t + eighth - 10, 0, bytes([0x80 | ch, n, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # 500000 us per quarter
    now = 0
    for t, _, b in events:
        track += var(t - now) + b
        now = t
    track += b"\x00\xff\x2f\x00"
    with open(out, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


if __name__ == "__main__":
    main()
