#!/usr/bin/env python3
"""Writes a few MIDI files (kind "mid") or byte streams (kind "syx") as a fuzzer's corpus."""
import os
import struct
import sys


def data_set(model, payload, device=0x10):
    return bytes([0xF0, 0x41, device, model, 0x12] + payload +
                 [(128 - sum(payload) % 128) % 128, 0xF7])


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def midi_file(tracks, fmt=1):
    out = b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), 192)
    for body in tracks:
        body += b"\x00\xff\x2f\x00"
        out += b"MTrk" + struct.pack(">I", len(body)) + body
    return out


def sysex_event(message, delta=3):
    return vlq(delta) + b"\xf0" + vlq(len(message) - 1) + message[1:]


stream = (data_set(0x56, [1, 0, 1, 1]) + data_set(0x56, [0, 0, 0, 4]) +
          data_set(0x42, [0x40, 0, 0, 0, 7, 0xE, 8]) +
          data_set(0x42, [0x40, 1, 0x10] + [2] * 13 + [0] * 3) +
          data_set(0x56, [1, 10, 5, 70], device=0x11))
controllers = bytes([0xB2, 101, 0, 100, 1, 6, 64, 38, 0, 0xB9, 99, 0x18, 98, 36, 6, 70,
                     101, 127, 100, 127, 0xB0, 121, 0])
kind = sys.argv[2]
if kind == "syx":
    seeds = {
        "editor.syx": stream,
        "controllers.syx": controllers,
        "unterminated.syx": stream[:20] + controllers,
        "realtime.syx": b"\xf0\x41\xf8\x10\x42\x12\x40\x00\x7f\x00\x41\xf7\xfe",
    }
else:
    seeds = {
        "editor.mid": midi_file([b"\x00\xff\x01\x0cOrvial Setup" + sysex_event(stream[:11]) +
                                 b"\x03" + controllers]),
        "two_tracks.mid": midi_file([b"\x00" + controllers, sysex_event(stream[11:22], 5)]),
        "continued.mid": midi_file([b"\x00\xf0\x05" + stream[12:17] + b"\x60\xf7" +
                                    vlq(6) + stream[17:22] + b"\x00\xf7\x03\x90\x3c\x40"], 0),
        "header_only.mid": b"MThd\x00\x00\x00\x06\x00\x01\x00\x00\x00\xc0",
    }
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
