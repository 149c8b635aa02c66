#!/usr/bin/env bash
# The Debian package as cpack makes it from the build: lintian finds no error and no warning, the
# package holds the programs on PATH, the emulated printer's library, the manual pages, the bash
# completion and the changelog, recommends Qt's Wayland plugin, and its desktop entry offers the start on
# the emulated printer. The manual pages say what --help says: every usage line and option of
# `nubo-tool --help`, of each command's --help and of `nubo --help` is in them, and they name nothing
# else.
#
#   TestDebianPackage.sh <cpack> <build dir> <nubo-tool> <nubo> <desktop file id>

set -uo pipefail
cpack=$1 build=$2 tool=$3 nubo=$4 id=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/nubo-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

echo "== cpack"
(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work" \
  -D "CPACK_OUTPUT_FILE_PREFIX=$work/packages" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack"
  exit 1
}
deb=$(ls "$work"/packages/nubo_*.deb)

echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

echo "== the package's files"
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/nubo usr/bin/nubo-tool usr/lib/nubo/driver/3/libprnlink.so usr/share/man/man1/nubo.1.gz \
  usr/share/man/man1/nubo-tool.1.gz usr/share/bash-completion/completions/nubo-tool \
  usr/share/doc/nubo/changelog.gz usr/share/doc/nubo/copyright; do
  [ -e "$work/root/$f" ] || fail "the package has no $f"
done
[ "$(readlink "$work/root/usr/bin/nubo-tool")" = ../lib/nubo/nubo-tool ] || fail "usr/bin/nubo-tool is not the link"
dpkg-deb -f "$deb" Recommends | grep -qw qt6-wayland || fail "the package does not recommend qt6-wayland"

echo "== the desktop entry's emulated start"
entry=$work/root/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
grep -qx 'Actions=emulated;' "$entry" || fail "the desktop entry has no action"
grep -qx 'Name\[ja\]=エミュレーション本体で起動' "$entry" || fail "the action is not named"
grep -qx 'Exec=/usr/bin/nubo --emulated' "$entry" || fail "the action does not start nubo --emulated"

echo "== the manual pages"
for page in nubo nubo-tool; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
done
{
  "$tool" --help >"$work/tool-help" || fail "nubo-tool --help"
  for command in $(sed -n 's/^  nubo-tool \([a-z-]*\) .*/\1/p' "$work/tool-help" | sort -u); do
    "$tool" "$command" --help || fail "nubo-tool $command --help"
  done >"$work/command-help"
  "$nubo" --help >"$work/nubo-help" || fail "nubo --help"
}
python3 - "$work" <<'PY' || fail "the manual pages do not say what --help says"
import gzip, re, sys

work = sys.argv[1]

def page(name):
    """What a manual page sets apart: bold lines, synopsis lines and example lines, unescaped."""
    text = gzip.open(f"{work}/root/usr/share/man/man1/{name}.1.gz", "rt", encoding="utf-8").read()
    lines = text.split("\n")
    words, section, literal = set(), "", False
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = line[4:]
        elif line in (".nf", ".fi"):
            literal = line == ".nf"
        elif line.startswith(".B ") and section == "SYNOPSIS":
            words.add(line[3:] + " " + lines[i + 1])  # the program in bold, its arguments after it
        elif line.startswith(".B "):
            words.add(line[3:])
        elif literal:
            words.add(line)
    return {w.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "") for w in words}

def help_words(path, program):
    usages, options = set(), set()
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if m := re.match(r"^(?:usage:|      ) (" + re.escape(program) + r" .*)$", line):
            usages.add(m.group(1))
        elif m := re.match(r"^  (" + re.escape(program) + r" .*)$", line):
            usages.add(m.group(1))
        elif m := re.match(r"^(?:  |      )(-.*|FILE\.zvd)$", line):
            options.add(m.group(1))
    return usages, options

bad = []
tool = page("nubo-tool")
usages, options = help_words(f"{work}/tool-help", "nubo-tool")
more, _ = help_words(f"{work}/command-help", "nubo-tool")
for word in sorted(usages | more | options):
    if word not in tool:
        bad.append(f"nubo-tool.1 lacks: {word}")
commands = {w for w in tool if w.startswith("nubo-tool ") and not w.startswith("nubo-tool -") and " COMMAND" not in w}
for word in sorted(commands - usages):
    bad.append(f"nubo-tool.1 names what --help does not: {word}")
nubo = page("nubo")
usages, options = help_words(f"{work}/nubo-help", "nubo")
for word in sorted(usages | options):
    if word not in nubo:
        bad.append(f"nubo.1 lacks: {word}")
if not options or len(commands) < 8:
    bad.append(f"too little was compared: {sorted(options)} {sorted(commands)}")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

echo "== the bash completion"
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _nubo_tool; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$work/root/usr/share/bash-completion/completions/nubo-tool" "$@"
}
[ "$(complete_words nubo-tool gl | sort | tr '\n' ' ')" = "glyph glyph-from-text " ] || fail "completing gl"
[ "$(complete_words nubo-tool printer --sp)" = --spooler ] || fail "completing printer --sp"

[ "$failures" -eq 0 ] || exit 1
echo "the Debian package is good"
