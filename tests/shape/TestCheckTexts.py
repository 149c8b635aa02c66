#!/usr/bin/env python3
"""The text check on small made-up window sources: what it names (with file and line) and what it
lets through."""

import importlib.util
import pathlib
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-texts.py"
_spec = importlib.util.spec_from_file_location("check_texts", SCRIPT)
check_texts = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_texts)

# (source, the lines the check names)
CASES = [
    # Literal Japanese anywhere in code, but not in comments.
    ('auto *b = new QPushButton(QStringLiteral("戻る"), this);\n', [1]),
    ('constexpr Row kRows[] = {\n    {IDC_A, "あて名", 7},\n};\n', [2]),
    ('path = folder + "無題" + ".zvd";\n', [1]),
    ('// 戻る: the back button\nx = 1; /* 次へ\n 次へ */\n', []),
    ('f(TableText(IDS_BACK)); // "戻る"\n', []),
    # ASCII texts where a widget or a command table takes its shown text; other ASCII strings pass.
    ('auto *ok = new QPushButton(QStringLiteral("OK"), this);\n', [1]),
    ('t.Add(ID_APP_EXIT, QStringLiteral("Exit"));\n', [1]),
    ('w->setAccessibleName(QStringLiteral("Version 4.30"));\n', [1]),
    ('setObjectName(QStringLiteral("CMainFrame"));\nQSettings s(QStringLiteral("ZENKOR"), x);\n', []),
    ('QDialog d(QStringLiteral("135"), 3);\nl->setText(QStringLiteral("%1 / %2"));\n', []),
    # Numbers as text ids, and constants written by hand for them.
    ('Show(LoadString(4201));\nq = FormatString(  217, {a});\nTableText(5014);\n', [1, 2, 3]),
    ('constexpr int kTitleId = 5014;\nsetWindowTitle(TableText(kTitleId));\n', [1]),
    ('enum { kPromptId = 4201 };\nShowMessage(kPromptId);\n', [1]),
    ('constexpr int kColumnIds[] = {5015, 5016};\nh->setText(TableText(kColumnIds[i]));\n', [1]),
    ('constexpr int kDelayMs = 5000;\nTableText(IDS_TITLE);\nPromptText(ID_FILE_SAVE);\n', []),
    ('Button(1031)->click();\nsetFixedWidth(144);\n', []),
    # A line that says it holds no text.
    ('setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text\n', []),
]


class CheckTexts(unittest.TestCase):
    def test_cases(self):
        for source, lines in CASES:
            with self.subTest(source=source):
                problems = check_texts.check_source("gui/A.cpp", source)
                self.assertEqual([int(p.split(":")[1]) for p in problems], lines, problems)
                for problem in problems:
                    self.assertTrue(problem.startswith("gui/A.cpp:"), problem)

    def test_names_the_kind_of_problem(self):
        literal, number = check_texts.check_source("A.cpp", 'x("戻る");\nLoadString(4201);\n')
        self.assertIn("literal text", literal)
        self.assertIn("numeric text id", number)
        self.assertIn("LoadString(4201)", number)


if __name__ == "__main__":
    unittest.main()
