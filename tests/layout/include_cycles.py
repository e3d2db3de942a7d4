#!/usr/bin/env python3
"""include_cycles.py [--known DIR:A>B]... DIR... — fails when the quoted includes among the sources
of a folder go round in a circle (a.cpp -> b.h -> c.h -> a.h counts: a source and its header are
one node). A known include A -> B of DIR (nodes as printed) is left out, so that only a circle
through it passes."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def node(path: Path, top: Path) -> str:
    return str(path.relative_to(top).with_suffix(""))


def graph(top: Path):
    edges = {}
    for f in sorted(list(top.rglob("*.h")) + list(top.rglob("*.cpp"))):
        here = node(f, top)
        for name in INCLUDE.findall(f.read_text(encoding="utf-8")):
            for base in (f.parent, top):
                target = (base / name).resolve()
                if target.exists() and top.resolve() in target.parents:
                    there = node(target, top.resolve())
                    if there != here:
                        edges.setdefault(here, set()).add(there)
                    break
    return edges


def find_cycle(edges):
    state, stack = {}, []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in sorted(edges.get(n, ())):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in sorted(edges):
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def main(args):
    known, dirs = set(), []
    while args:
        if args[0] == "--known":
            folder, edge = args[1].rsplit(":", 1)
            known.add((Path(folder).resolve(), *edge.split(">", 1)))
            args = args[2:]
        else:
            dirs.append(args[0])
            args = args[1:]
    failed = False
    for d in dirs:
        top = Path(d).resolve()
        edges = graph(top)
        for folder, a, b in known:
            if folder == top:
                edges.get(a, set()).discard(b)
        cycle = find_cycle(edges)
        if cycle:
            print(f"{d}: includes go round: {' -> '.join(cycle)}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
