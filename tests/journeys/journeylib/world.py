"""Everything outside the program that one journey gives it: a home of its own with its XDG folders,
profile and data folders, a local spooler naming one emulated printer, and that printer's memory and
knobs. Also the texts of the program's string table, so that journeys compare exactly what is shown.
"""
import json
import os
import shutil
import subprocess
import tempfile

from .failure import JourneyFailure

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

KIND_FILE, KIND_ADDRESS, KIND_NAME, KIND_GLYPH = 0, 1, 2, 3
CAPACITY = {KIND_FILE: 100, KIND_ADDRESS: 100, KIND_NAME: 40, KIND_GLYPH: 20}
KIND_KEYS = {KIND_FILE: "file", KIND_ADDRESS: "address", KIND_NAME: "name", KIND_GLYPH: "glyph"}


def _load_strings():
    table = {}
    folder = os.path.join(SOURCE_DIR, "resources", "strings")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".tsv"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or line.count("\t") < 2:
                    continue
                key, _name, text = line.rstrip("\n").split("\t", 2)
                if key.isdigit():
                    table[int(key)] = text.replace("\\n", "\n")
    return table


STRINGS = _load_strings()


def text(string_id, *args):
    """A text of the string table with %1, %2 … filled in."""
    s = STRINGS[string_id]
    for i, a in enumerate(args, 1):
        s = s.replace("%%%d" % i, str(a))
    return s


def entries_list(files=None, addresses=None, names=None, glyphs=None):
    """The entries of a document as `nubo-tool sample --entries` reads them: files {slot: title},
    addresses / names {slot: [fields]}, glyphs {slot: reading} (drawn as the sample heart). Slots are
    numbered from 1 as the user sees them."""
    lines = []
    for kind, entries in (("file", files), ("address", addresses), ("name", names), ("glyph", glyphs)):
        for slot, value in (entries or {}).items():
            texts = [value] if isinstance(value, str) else list(value)
            lines.append("\t".join([kind, str(slot)] + texts))
    return "".join(line + "\n" for line in lines)


class Printer:
    """An emulated printer of the spooler: its memory file and its knobs file."""

    def __init__(self, world, name, driver):
        self.world = world
        self.name = name
        self.driver = driver
        self.memory = os.path.join(world.state, name + ".zvd")
        self.knobs = os.path.join(world.state, name + ".ini")

    def fill(self, **entries):
        self.world.write_document(self.memory, **entries)

    def set_knobs(self, printer=None, fault=None):
        """Writes the knobs file: printer={MemorySize:…, Status:…}, fault={Exchange:…, ResultA:…}."""
        lines = []
        for section, values in (("Printer", printer), ("Fault", fault)):
            if values:
                lines.append("[%s]" % section)
                lines += ["%s=%s" % (k, v) for k, v in values.items()]
        with open(self.knobs, "w") as f:
            f.write("\n".join(lines) + "\n")

    def clear_faults(self):
        if os.path.exists(self.knobs):
            os.remove(self.knobs)

    def dump(self):
        return self.world.dump(self.memory)

    def used_bytes(self):
        """Bytes of registration memory that the entries take."""
        return sum(e["length"] for table in self.dump()["tables"].values() for e in table)

    def slots(self, kind):
        """{slot number: caption} of one kind in the printer's memory."""
        return self.world.slots(self.memory, kind)


class World:
    def __init__(self, build_dir):
        self.build_dir = os.path.abspath(build_dir)
        self.bin_dir = os.path.join(self.build_dir, "bin")
        self.root = tempfile.mkdtemp(prefix="nubo-journey-")
        self.home = self._dir("home")
        self.config = self._dir("home/.config")
        self.share = self._dir("home/.local/share")
        self.cache = self._dir("home/.cache")
        self.runtime = self._dir("runtime", 0o700)
        self.tmp = self._dir("tmp")
        self.state = self._dir("state", 0o700)
        self.files = self._dir("files")
        self.documents = os.path.join(self.home, "Documents", "NUBO")
        self.spooler = os.path.join(self.root, "spooler.ini")
        self.printer = Printer(self, "ORBEL VX520", "ZENKOR ORBEL VX520")
        self.write_spooler([self.printer])

    def _dir(self, relative, mode=0o755):
        path = os.path.join(self.root, relative)
        os.makedirs(path, exist_ok=True)
        os.chmod(path, mode)
        return path

    def make_data_folders(self):
        """The data folders as an installer used to leave them."""
        for sub in ("DATA", "Adrsdata", "Namedata"):
            os.makedirs(os.path.join(self.documents, sub), exist_ok=True)

    def data_folder(self, sub="DATA"):
        return os.path.join(self.documents, sub)

    def write_spooler(self, printers):
        lines = ["[Spooler]", "DriverDirectory=" + os.path.join(self.build_dir, "driver"),
                 "StateDirectory=" + self.state]
        for i, p in enumerate(printers, 1):
            lines += ["[Printer%d]" % i, "Name=" + p.name, "Driver=" + p.driver,
                      "Signature=ZENKOR ORBEL SERIES DRIVER"]
        with open(self.spooler, "w") as f:
            f.write("\n".join(lines) + "\n")

    def environment(self):
        """The environment of a user who has nothing but this world."""
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "NUBO_", "QT_"))}
        env.update({
            "HOME": self.home, "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.share,
            "XDG_CACHE_HOME": self.cache, "XDG_RUNTIME_DIR": self.runtime, "TMPDIR": self.tmp,
            "NUBO_SPOOLER": "ini:" + self.spooler, "LANG": "C.UTF-8",
        })
        return env

    def document(self, name, folder=None, **entries):
        """Writes a document into the journey's files folder (or folder) and returns its path."""
        path = os.path.join(folder or self.files, name)
        self.write_document(path, **entries)
        return path

    def damaged_document(self, name, folder=None):
        """A document whose header is right but whose directory is cut short."""
        path = os.path.join(folder or self.files, name)
        good = os.path.join(self.tmp, "whole.zvd")
        self.write_document(good, files={1: "こわれた"})
        with open(good, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[:200])
        return path

    def write_document(self, path, **entries):
        """Writes a document with the given entries (see entries_list) through nubo-tool sample."""
        listed = os.path.join(self.root, "entries.txt")
        with open(listed, "w", encoding="utf-8") as f:
            f.write(entries_list(**entries))
        self.tool("sample", "--entries", listed, path)

    def tool(self, *args):
        result = subprocess.run([os.path.join(self.bin_dir, "nubo-tool"), *args], capture_output=True,
                                env=self.environment(), timeout=60)
        if result.returncode != 0:
            raise JourneyFailure("nubo-tool %s failed: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
        return result.stdout.decode()

    def dump(self, path):
        return json.loads(self.tool("dump", path))

    def slots(self, path, kind):
        return slots_of(self.dump(path), kind)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def slots_of(dump, kind):
    """{slot number: caption} of the present entries of one kind in a nubo-tool dump."""
    return {e["slot"]: e["caption"] for e in dump["tables"][KIND_KEYS[kind]]}
