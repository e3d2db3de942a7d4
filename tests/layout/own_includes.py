#!/usr/bin/env python3
"""own_includes.py DIR — fails when a source of the folder includes, in quotes, a file that is not
the folder's own: a library below the programs reaches none of their headers."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def foreign(top: Path):
    for f in sorted(list(top.rglob("*.h")) + list(top.rglob("*.cpp"))):
        for name in INCLUDE.findall(f.read_text(encoding="utf-8")):
            if not any((base / name).exists() for base in (f.parent, top)):
                yield f"{f.relative_to(top)} includes {name}"


def main(top):
    found = list(foreign(Path(top).resolve()))
    for line in found:
        print(f"{top}: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
