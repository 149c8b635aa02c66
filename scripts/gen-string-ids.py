#!/usr/bin/env python3
"""Writes the header of named string ids from the string table's tsv files.

Each text line of a tsv file is "id<TAB>NAME<TAB>text"; the header gets one `constexpr int NAME = id;`
per line, in the order of the files and lines, so that code names a text instead of writing its number.
Lines the header cannot take (no name, a name given twice) stop the build with the file and line; the
table's own checks (tests/core/app/TestStringTable.cpp) report every other problem of a line.

usage: gen-string-ids.py OUTPUT TSV...
"""
import os
import re
import sys

LINE = re.compile(r"^(\d{1,9})\t(IDS_[A-Z0-9_]+)\t")


def read_ids(paths):
    ids = {}  # name -> (id, where)
    problems = []
    for path in paths:
        with open(path, encoding="utf-8-sig") as f:
            for number, line in enumerate(f, 1):
                if not line.strip() or line.startswith("#"):
                    continue
                where = "%s:%d" % (os.path.basename(path), number)
                m = LINE.match(line)
                if not m:
                    problems.append(where + ': not "id<TAB>IDS_NAME<TAB>text"')
                    continue
                name, value = m.group(2), int(m.group(1))
                if name in ids and ids[name][0] != value:
                    problems.append("%s: %s is already id %d at %s" % (where, name, *ids[name]))
                    continue
                ids.setdefault(name, (value, where))
    return ids, problems


def header(ids):
    lines = ["#pragma once", "",
             "// Named ids of the program's texts, written by scripts/gen-string-ids.py from",
             "// resources/strings/*.tsv at build time. Edit the tsv files, not this file.", "",
             "namespace nubo {", ""]
    lines += ["inline constexpr int %s = %d;" % (name, value) for name, (value, _) in ids.items()]
    lines += ["", "} // namespace nubo", ""]
    return "\n".join(lines)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    ids, problems = read_ids(sorted(argv[2:]))
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    text = header(ids)
    try:
        with open(argv[1], encoding="utf-8") as f:
            if f.read() == text:
                return 0  # unchanged: keep the time stamp so nothing rebuilds
    except FileNotFoundError:
        pass
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
