#!/usr/bin/env python3
"""The layer check on small made-up core trees: what it rejects, what it lets through, and that it
names the file, the line and the include."""

import contextlib
import importlib.util
import io
import pathlib
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"
_spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

# (file, its text, offending line or None when the tree passes)
CASES = [
    ("app/A.h", '#include "model/MemoryImage.h"\n', 1),
    ("model/A.cpp", '#include "app/StringTable.h"\n#include "B.h"\n', None),
    ("model/A.cpp", '// text\n#include "link/Vx420Conversion.h"\n', 2),
    ("link/A.cpp", '#include "lists/ListFile.h"\n', 1),
    ("lists/A.cpp", '#include "link/LinkProtocol.h"\n', 1),
    ("lists/A.cpp", '#include "glyph/CGlyph.h"\n#include "app/IniFile.h"\n', None),
    ("glyph/tools/A.cpp", '#include "../CGlyph.h"\n#include "model/MemoryImage.h"\n', None),
    ("glyph/tools/A.cpp", '#include "link/CPrinterLink.h"\n', 1),
    ("model/A.cpp", "#include <QString>\n", 1),
    ("app/A.h", "#include <QtCore/QByteArray>\n", 1),
    ("extra/A.cpp", "#include <vector>\n", 0),
]

# Files every tree has, so that quoted includes resolve to real files.
BASE = ["app/StringTable.h", "app/IniFile.h", "model/MemoryImage.h", "model/B.h", "glyph/CGlyph.h",
        "link/Vx420Conversion.h", "link/LinkProtocol.h", "link/CPrinterLink.h", "lists/ListFile.h"]


class CheckLayers(unittest.TestCase):
    def run_on(self, name, text):
        with tempfile.TemporaryDirectory() as tmp:
            core = pathlib.Path(tmp) / "core"
            for base in BASE:
                (core / base).parent.mkdir(parents=True, exist_ok=True)
                (core / base).write_text("#pragma once\n")
            (core / name).parent.mkdir(parents=True, exist_ok=True)
            (core / name).write_text(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                code = check_layers.main(["check-layers.py", str(core)])
            return code, out.getvalue().replace(str(core) + "/", "")

    def test_cases(self):
        for name, text, line in CASES:
            with self.subTest(file=name, text=text):
                code, out = self.run_on(name, text)
                if line is None:
                    self.assertEqual((code, out), (0, ""))
                    continue
                self.assertEqual(code, 1)
                self.assertIn(name, out)
                if line:
                    self.assertIn(f"{name}:{line}: {text.splitlines()[line - 1]}", out)


if __name__ == "__main__":
    unittest.main()
