#!/usr/bin/env python3
"""Checks the include order of the core's folders and that the core stays free of Qt.

The folders of src/core are layers, bottom to top:

    app  ->  model  ->  glyph  ->  link, lists  ->  safety

A file may include files of its own folder and of folders below it; link and lists sit side by side
and do not include each other. Sub-folders belong to their top folder (glyph/tools is glyph).
Every offending line is printed as "file:line: #include ... (reason)", and the exit status is 1.

Usage: check-layers.py [CORE_FOLDER]   (default: src/core next to this script)
"""

import pathlib
import re
import sys

LAYERS = {"app": 0, "model": 1, "glyph": 2, "link": 3, "lists": 3, "safety": 4}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Qt\w*/|Q[A-Z]\w*$|Q[A-Z]\w*\.h$|qglobal\.h$)")


def folder_of(path, core):
    """The top folder of a file inside the core, or None for a file outside it."""
    try:
        parts = path.resolve().relative_to(core.resolve()).parts
    except ValueError:
        return None
    return parts[0] if len(parts) > 1 else None


def resolve(source, name, core):
    """The file a quoted include names: beside the including file first, then from the core."""
    beside = source.parent / name
    if beside.exists():
        return beside
    return core / name


def check_file(source, core):
    problems = []
    own = folder_of(source, core)
    if own is not None and own not in LAYERS:
        return [f"{source}: the folder {own}/ has no place in the order; add it to LAYERS"]
    text = source.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, name = match.groups()
        where = f"{source}:{number}"
        if QT_HEADER.match(name):
            problems.append(f"{where}: {line.strip()} (the core does not use Qt)")
            continue
        if bracket != '"' or own is None:
            continue
        target = folder_of(resolve(source, name, core), core)
        if target is None or target == own or target not in LAYERS:
            continue
        if LAYERS[target] >= LAYERS[own]:
            problems.append(f"{where}: {line.strip()} ({own}/ may not include {target}/)")
    return problems


def main(argv):
    core = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src" / "core"
    if not core.is_dir():
        print(f"check-layers: no folder {core}", file=sys.stderr)
        return 2
    problems = []
    for source in sorted(core.rglob("*")):
        if source.suffix in SOURCE_SUFFIXES and source.is_file():
            problems += check_file(source, core)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the order "
              "app -> model -> glyph -> link, lists", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
