#!/usr/bin/env python3
"""The pane-change check on small made-up window trees: what it rejects, what it lets through."""

import contextlib
import importlib.util
import io
import pathlib
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-pane-changes.py"
_spec = importlib.util.spec_from_file_location("check_pane_changes", SCRIPT)
check = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check)

# (file, its text, offending line or None when the tree passes)
CASES = [
    ("view/CPaneCommands.cpp", "    image->bModified = 1;\n", 1),
    ("app/CMainFrame.cpp", "x;\nimage.bModified |= 1;\n", 2),
    ("view/CFileCommands.cpp", "    if (image->bModified == 0)\n        return;\n", None),
    ("view/CPaneModel.cpp", "    m_pImage->bModified = 1;\n", None),
    ("view/CListCommands.cpp", "    m_view.FillLeftList(0);\n", 1),
    ("view/CGlyphBridge.cpp", "    m_view.ShowPreview(side);\n", 1),
    ("view/CRestoreDlg.cpp", "    ShowPreview();\n", None),
    ("view/CNUBOView.cpp", "    m_pFrame->x();\n    this->FillList(Left, 0);\n", None),
    ("view/CFileCommands.cpp", "    // m_view.RefreshActivePane(false) is the view's\n", None),
    ("glyph/CGlyphDialog.cpp", "    image->bModified = 1;\n", None),
]


class TestCheckPaneChanges(unittest.TestCase):
    def test_cases(self):
        for name, text, line in CASES:
            with self.subTest(name=name, text=text), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for sub in ("view", "app", "glyph"):
                    (root / sub).mkdir()
                (root / name).write_text(text, encoding="utf-8")
                out = io.StringIO()
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                    status = check.main(["check", str(root)])
                if line is None:
                    self.assertEqual(status, 0, out.getvalue())
                else:
                    self.assertEqual(status, 1)
                    self.assertIn(f"{name}:{line}:", out.getvalue())


if __name__ == "__main__":
    unittest.main()
