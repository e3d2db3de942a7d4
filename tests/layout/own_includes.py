#!/usr/bin/env python3
"""own_includes.py DIR [BELOW...] — fails when a source of the folder includes, in quotes, a file
that is neither the folder's own nor one of the folders below it: a library below the programs
reaches none of their headers, and a program none of another program's."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def foreign(top: Path, below):
    for f in sorted(list(top.rglob("*.h")) + list(top.rglob("*.cpp"))):
        for name in INCLUDE.findall(f.read_text(encoding="utf-8")):
            if not any((base / name).exists() for base in (f.parent, top, *below)):
                yield f"{f.relative_to(top)} includes {name}"


def main(top, below):
    found = list(foreign(Path(top).resolve(), [Path(b).resolve() for b in below]))
    for line in found:
        print(f"{top}: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
