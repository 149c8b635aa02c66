#!/usr/bin/env python3
"""Names every source file under the given folders that is longer than the limit (600 lines unless
--max says otherwise). A file that long has usually grown two jobs; split it along them.

    scripts/check-file-lengths.py [--max N] FOLDER...

Exits 1 when a file is too long, 2 on a wrong command line."""

import argparse
import pathlib
import sys

SOURCES = (".cpp", ".h")


def too_long(folders, limit):
    """(path, lines) of every source file over the limit, in path order."""
    found = []
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                with open(path, "rb") as f:
                    lines = sum(1 for _ in f)
                if lines > limit:
                    found.append((path, lines))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--max", type=int, default=600)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    for folder in args.folders:
        if not pathlib.Path(folder).is_dir():
            parser.error("not a folder: %s" % folder)
    found = too_long(args.folders, args.max)
    for path, lines in found:
        print("%s: %d lines, more than %d" % (path, lines, args.max))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
