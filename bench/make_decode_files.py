#!/usr/bin/env python3
"""Makes the inputs of the decode benchmark from the editor's own exports of its largest list:
a .syx file of about 1 MB (the export again and again, as several files' worth in one) and a
.mid file of about 1 MB (one track holding the export's events again and again)."""
import struct
import subprocess
import sys

tool, folder = sys.argv[1], sys.argv[2]
size = 1 << 20


def record(kind, slots):
    values = [-1] * 16
    for k, v in slots.items():
        values[k] = v
    return struct.pack("<17h", kind, *values)


def channel_of_part(i):
    return 10 if i == 0 else (i if i <= 9 else i + 1)


records = []
for ch in range(1, 17):
    records.append(record(100, {15: ch, 0: 64 + ch, 1: 10 + ch, 2: 20 + ch, 3: 30 + ch,
                                4: 40 + ch, 6: 1024 + 60 * ch, 9: 50 + ch, 10: 60 + ch,
                                11: ch, 13: 0}))
for note in range(27, 89):
    records.append(record(101, {15: note, 1: note, 2: 127 - note, 9: 100, 10: 40, 11: 80}))
records.append(record(102, {i: (channel_of_part(i) << 8) | (10 if i == 0 else 1)
                            for i in range(16)}))
records.append(record(103, {0: 52, 6: 1500}))
records.append(record(104, {15: 7, 9: 64, 10: 90, 11: 30, 12: 20}))
records.append(record(105, {9: 64, 10: 8, 11: 80, 12: 3, 13: 19}))
orv = f"{folder}/largest.orv"
with open(orv, "wb") as f:
    f.write(b"KX" + struct.pack("<h", len(records)) + b"".join(records))
for out in ("largest.syx", "largest.mid"):
    subprocess.run([tool, "export", "--force", orv, f"{folder}/{out}"], check=True)

syx = open(f"{folder}/largest.syx", "rb").read()
with open(f"{folder}/bench.syx", "wb") as f:
    f.write(syx * (size // len(syx)))

mid = open(f"{folder}/largest.mid", "rb").read()
events = mid[22 + 16:-4]  # the encoder's events between the text event and the end of track
body = mid[22:22 + 16] + events * ((size - 42) // len(events)) + b"\x00\xff\x2f\x00"
with open(f"{folder}/bench.mid", "wb") as f:
    f.write(mid[:18] + struct.pack(">I", len(body)) + body)
