#!/usr/bin/env python3
"""Writes a few valid settings files as the fuzzer's starting corpus."""
import os
import struct
import sys


def record(kind, values):
    values = list(values) + [-1] * (16 - len(values))
    return struct.pack("<17h", kind, *values)


def settings(records):
    return b"KX" + struct.pack("<h", len(records)) + b"".join(records)


out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    "empty.orv": settings([]),
    "drum.orv": settings([record(101, [-1, 64, 70] + [-1] * 12 + [35])]),
    "channel.orv": settings([record(100, [66] + [-1] * 14 + [1])]),
    "reverb_chorus.orv": settings([record(104, [-1] * 9 + [64] + [-1] * 5 + [4]),
                                   record(105, [-1] * 9 + [100])]),
    "two_drums.orv": settings([record(101, [-1] * 15 + [40]), record(101, [-1] * 15 + [40]),
                               record(101, [-1] * 9 + [3] + [-1] * 5 + [40])]),
    "skipped.orv": settings([record(101, [999] + [-1] * 14 + [35]), record(107, [])]),
    "header_only.orv": b"KX",
    "foreign.orv": b"MThd",
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
