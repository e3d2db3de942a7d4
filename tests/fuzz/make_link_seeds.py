#!/usr/bin/env python3
"""Writes a few shell links, laid out as the shell writes them, as the link fuzzer's corpus."""
import os
import struct
import sys


def link(target, id_list=20, label=b""):
    header = struct.pack("<I16sIII6IiIHHII", 0x4C,
                         bytes.fromhex("0114020000000000c000000000000046"),
                         0x3, 0x20, 0x01D00000, 0, 0x01D00000, 0, 0x01D00000, 0, 1234, 0, 1,
                         0, 0, 0, 0)
    items = b"" if id_list < 4 else struct.pack("<H", id_list - 2) + b"\x30" * (id_list - 4)
    ids = struct.pack("<H", id_list) + items + b"\0\0"
    volume = struct.pack("<IIII", 16 + len(label) + 1, 3, 0x1234ABCD, 16) + label + b"\0"
    path = target + b"\0"
    path_at = 28 + len(volume)
    info = struct.pack("<IIIIIII", path_at + len(path) + 1, 28, 1, 28, path_at, 0,
                       path_at + len(path)) + volume + path + b"\0"
    return header + ids + info + b"\0\0\0\0"


out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    "program.lnk": link(b"C:\\Programme\\tool.exe"),
    "document.lnk": link(b"c:\\briefe\\brief.txt", 2, b"DATEN"),
    "long.lnk": link(b"c:\\" + b"a" * 200, 300),
    "short.lnk": link(b"c:\\x.exe")[:90],
    "empty.lnk": b"",
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
