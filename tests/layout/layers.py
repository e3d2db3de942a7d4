#!/usr/bin/env python3
"""layers.py TOP — fails when an include or a link between libraries points up the layers: each
folder below may reach only the folders its row names, by an include (quoted, or in angle
brackets to a public header folder) or by a target_link_libraries / add_dependencies of its
CMakeLists.txt. Tests, benchmarks and examples stand above everything and are not looked at."""
import re
import sys
from pathlib import Path

# Each layer: its folder, the folders its headers are included from, and the layers it may reach.
# The platform is at the bottom; the GS codec is below the libraries and programs; the sound
# module is above the codec and the platform only; the command line's options are below the two
# programs that read them (orvklang in synth/, orvtool) and reach nothing; the desktop icons are drawn by the programs'
# own code at build time, so their renderer stands above both programs.
LAYERS = {
    "platform": ("platform", ["platform/include", "platform", "platform/jack"], []),
    "cmdline": ("cmdline", ["cmdline/include"], []),
    "gs": ("gs", ["gs"], ["platform"]),
    "dialogs": ("dialogs", ["dialogs/include", "dialogs"], ["gs", "platform"]),
    "midi": ("midi", ["midi/include", "midi"], ["dialogs", "gs", "platform"]),
    "synth": ("synth", ["synth/include", "synth"], ["gs", "platform", "cmdline"]),
    "setup": ("setup", ["setup"], ["midi", "dialogs", "gs", "platform"]),
    "organ": ("organ", ["organ"], ["midi", "dialogs", "gs", "platform"]),
    "orvtool": ("tools/orvtool", ["tools/orvtool"],
                ["synth", "midi", "dialogs", "gs", "platform", "cmdline"]),
    "icons": ("tools/icons", ["tools/icons"],
              ["setup", "organ", "midi", "dialogs", "gs", "platform"]),
}

# The arrows up that are known, each with why it is still there. Any other fails.
KNOWN_UP: set = set()

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+([<"])([^">]+)[">]', re.M)
COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries|add_dependencies)\s*"
                     r"\(([^)]*)\)", re.S)
WORD = re.compile(r"[A-Za-z_][A-Za-z0-9_:]*")


def layer_of(path: Path, top: Path):
    rel = path.relative_to(top).as_posix()
    best = None
    for name, (folder, _, _) in LAYERS.items():
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best][0]):
                best = name
    return best


def include_problems(top: Path, seen, used):
    roots = {name: [top / r for r in spec[1]] for name, spec in LAYERS.items()}
    for name, (folder, _, may) in LAYERS.items():
        for f in sorted(list((top / folder).rglob("*.h")) + list((top / folder).rglob("*.cpp"))):
            if layer_of(f, top) != name:
                continue
            rel = f.relative_to(top).as_posix()
            text = f.read_text(encoding="utf-8")
            for m in INCLUDE.finditer(text):
                quoted, header = m.group(1) == '"', m.group(2)
                # A header of the file's own folder or layer is its own; else the layer whose
                # include folders hold it is the one reached.
                if quoted and (f.parent / header).exists():
                    continue
                if any((r / header).exists() for r in roots[name]):
                    continue
                reached = [other for other, rs in roots.items()
                           if other != name and any((r / header).exists() for r in rs)]
                for other in reached:
                    seen.add(("include", name, other))
                    if other in may:
                        continue
                    if ("include", rel, other) in KNOWN_UP:
                        used.add(("include", rel, other))
                        continue
                    line = text.count("\n", 0, m.start()) + 1
                    yield f"{rel}:{line}: {name} includes {header} of {other}"


def cmake_files(top: Path):
    files = set()
    for folder, _, _ in LAYERS.values():
        files.update((top / folder).rglob("CMakeLists.txt"))
        # A folder of several layers (tools/) lists their targets in its own file.
        parent = (top / folder).parent
        if parent != top and (parent / "CMakeLists.txt").exists():
            files.add(parent / "CMakeLists.txt")
    return sorted(files)


def targets_and_links(top: Path):
    owner, links = {}, []
    for cm in cmake_files(top):
        text = re.sub(r"#.*", "", cm.read_text(encoding="utf-8"))
        for m in COMMAND.finditer(text):
            words = WORD.findall(m.group(2))
            if not words:
                continue
            if m.group(1) in ("add_library", "add_executable"):
                # A target is of the layer its first source lies in, else of its file's folder.
                sources = [w for w in m.group(2).split() if w.endswith(".cpp")]
                place = cm.parent / sources[0] if sources else cm
                name = layer_of(place, top)
                if name:
                    owner[words[0]] = name
            else:
                links.append((cm.relative_to(top).as_posix(), words[0], words[1:]))
    # The top CMakeLists.txt sets up build order only for the programs: checked as theirs.
    text = re.sub(r"#.*", "", (top / "CMakeLists.txt").read_text(encoding="utf-8"))
    for m in COMMAND.finditer(text):
        words = WORD.findall(m.group(2))
        if m.group(1) in ("target_link_libraries", "add_dependencies") and words:
            links.append(("CMakeLists.txt", words[0], words[1:]))
    return owner, links


def link_problems(top: Path, seen, used):
    owner, links = targets_and_links(top)
    for cm, target, deps in links:
        here = owner.get(target)
        if here is None:
            continue
        for dep in deps:
            there = owner.get(dep)
            if there is None or there == here:
                continue
            seen.add(("link", here, there))
            if there in LAYERS[here][2]:
                continue
            if ("link", target, dep) in KNOWN_UP:
                used.add(("link", target, dep))
                continue
            yield f"{cm}: {target} ({here}) links {dep} ({there})"


def main(top):
    top = Path(top).resolve()
    missing = [folder for folder, _, _ in LAYERS.values() if not (top / folder).is_dir()]
    if missing:
        print(f"no such layer folder: {', '.join(missing)}")
        return 1
    seen, used = set(), set()
    found = list(include_problems(top, seen, used)) + list(link_problems(top, seen, used))
    for line in found:
        print(f"arrow up: {line}")
    # A known arrow that is gone is taken off the list, so that it cannot come back unseen.
    for kind, where, what in sorted(KNOWN_UP - used):
        found.append(where)
        print(f"known arrow up no longer there, to be taken off KNOWN_UP: {kind} {where} {what}")
    # A check that found no arrow at all between the folders would pass whatever they held.
    for kind in ("include", "link"):
        if not any(s[0] == kind for s in seen):
            print(f"no {kind} between the folders found: is the tree where the script looks?")
            return 1
    print(f"{len(seen)} arrows between layers checked")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
