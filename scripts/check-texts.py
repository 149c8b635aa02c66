#!/usr/bin/env python3
"""Checks that the window code takes every text it shows from the string table, by name.

Names, with file and line:
- a string literal holding non-ASCII text (the program's texts are Japanese);
- an ASCII literal with letters given where a widget or menu takes its shown text (label, button, window
  title, menu, tab, tool tip, accessible name, command table caption);
- a number given as the id of a text (LoadString, FormatString, TableText, PromptText, TipText,
  ShowMessage), or a constant written by hand for such an id instead of the table's name.
A line whose comment says "not a text" is left out: for names the user never reads, such as font
families.

usage: check-texts.py [FOLDER...]   (default: src/gui)
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".cpp"}
EXEMPT = "not a text"
TEXT_ID_CALLS = r"(?:LoadString|FormatString|TableText|PromptText|TipText|ShowMessage)"
SHOWN_TEXT_CALLS = (r"(?:setText|setWindowTitle|addMenu|addTab|setTabText|setToolTip|setStatusTip|"
                    r"setAccessibleName|setAccessibleDescription|setPlaceholderText|setTitle|addButton|"
                    r"addItem|addAction|showMessage|QPushButton|QLabel|QCheckBox|QRadioButton|QGroupBox|"
                    r"QToolBar|QMenu|QAction)")
LITERAL = r'(?:QStringLiteral\(|QLatin1String\(|tr\()?\s*"(?P<text>(?:[^"\\]|\\.)*)"'
NUMERIC_ID = re.compile(r"\b%s\(\s*(\d+)\s*[,)]" % TEXT_ID_CALLS)
ID_ARGUMENT = re.compile(r"\b%s\(\s*([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?[,)]" % TEXT_ID_CALLS)
SHOWN_ASCII = [re.compile(r"\b%s\(\s*%s" % (SHOWN_TEXT_CALLS, LITERAL)),
               re.compile(r"(?:\.|->)Add\(\s*\w+\s*,\s*%s" % LITERAL)]  # the command tables
CONSTANT = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)?=\s*\{?\s*(\d+)\s*[,;}]")
STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def strip_comments(text):
    """The text with comments blanked out (line breaks kept), and the comment of each line."""
    out, comments = [], {}
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            out.append(text[i:end + 1])
            i = end + 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            comments[line] = comments.get(line, "") + text[i:end]
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            body = text[i:end]
            comments[line] = comments.get(line, "") + body
            out.append("".join(ch if ch == "\n" else " " for ch in body))
            line += body.count("\n")
            i = end
        else:
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
    return "".join(out), comments


def check_source(name, text):
    code, comments = strip_comments(text)
    lines = code.split("\n")
    problems = []

    def report(number, what):
        if EXEMPT not in comments.get(number, ""):
            problems.append(f"{name}:{number}: {what}: {lines[number - 1].strip()}")

    used_as_id = set(ID_ARGUMENT.findall(code))
    for number, line in enumerate(lines, start=1):
        if any(ord(ch) > 127 for literal in STRING.findall(line) for ch in literal):
            report(number, "literal text (put it in resources/strings and use its IDS_ name)")
        elif any(p.search(line) for p in SHOWN_ASCII):
            literal = next(m for p in SHOWN_ASCII for m in p.finditer(line))
            if re.search(r"[A-Za-z]", literal.group("text")):
                report(number, "literal text (put it in resources/strings and use its IDS_ name)")
        if NUMERIC_ID.search(line):
            report(number, "numeric text id (use the IDS_ name of the string table)")
        for constant, _ in CONSTANT.findall(line):
            if constant in used_as_id and not constant.startswith("IDS_"):
                report(number, "text id written by hand (use the IDS_ name of the string table)")
    return problems


def main(argv):
    folders = [pathlib.Path(a) for a in argv[1:]] or [pathlib.Path(__file__).resolve().parent.parent / "src" / "gui"]
    problems = []
    for folder in folders:
        for source in sorted(folder.rglob("*")):
            if source.suffix in SOURCE_SUFFIXES:
                problems += check_source(str(source), source.read_text(encoding="utf-8", errors="replace"))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
