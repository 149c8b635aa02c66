#!/usr/bin/env python3
"""Checks that the window's commands leave the panes to their models.

In the window layer (src/gui/view and src/gui/app) a pane's image changes through its model
(view/CPaneModel), which keeps the modified mark and announces the change; the view repaints the panes
from the announcements. So:

  - only the model writes a modified mark: no "bModified =" (or |=, +=, ...) anywhere else;
  - no command repaints a pane: the view's refresh functions (FillLeftList, FillRightList, FillList,
    RefreshActivePane, UpdateAddressBoxes, ShowPreview) are called only by the view itself and by the
    program's start and screenshots (not commands), never through another object.

Every offending line is printed as "file:line: text (reason)", and the exit status is 1.

Usage: check-pane-changes.py [GUI_FOLDER]   (default: src/gui next to this script)
"""

import pathlib
import re
import sys

FOLDERS = ("view", "app")
SOURCE_SUFFIXES = {".h", ".cpp"}
MARK_WRITE = re.compile(r"\bbModified\s*([-+|&^]?=)(?!=)")
REFRESH_CALL = re.compile(
    r"(\.|->)\s*(FillLeftList|FillRightList|FillList|RefreshActivePane|UpdateAddressBoxes|ShowPreview)\s*\(")
MARK_OWNERS = {"CPaneModel.cpp"}
REFRESH_OWNERS = {"CNUBOView.cpp", "CNUBOView.h", "CNUBOApp.cpp", "Screenshots.cpp"}


def code_of(line):
    """The line without a trailing // comment."""
    return line.split("//", 1)[0]


def check_file(source):
    problems = []
    text = source.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        code = code_of(line)
        where = f"{source}:{number}: {line.strip()}"
        if source.name not in MARK_OWNERS and MARK_WRITE.search(code):
            problems.append(f"{where} (only the pane model sets the modified mark)")
        if source.name not in REFRESH_OWNERS and REFRESH_CALL.search(code):
            problems.append(f"{where} (a command changes the model; the view repaints the pane)")
    return problems


def main(argv):
    gui = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src" / "gui"
    if not gui.is_dir():
        print(f"check-pane-changes: no folder {gui}", file=sys.stderr)
        return 2
    problems = []
    for folder in FOLDERS:
        for source in sorted((gui / folder).rglob("*")):
            if source.suffix in SOURCE_SUFFIXES and source.is_file():
                problems += check_file(source)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-pane-changes: {len(problems)} line(s) change a pane past its model", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
