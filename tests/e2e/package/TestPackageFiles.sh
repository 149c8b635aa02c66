#!/usr/bin/env bash
# The desktop integration files as installed: NUBO is installed into a temporary prefix whose name
# needs quoting, and the files the desktop and the software centres read are checked there. Also: every
# interface picture has its double-size variant, and the glyph editor's resource list names them all.
#
#   TestPackageFiles.sh <cmake> <build dir> <source dir> <desktop file id> <project version>

set -euo pipefail
cmake=$1 build=$2 source=$3 id=$4 version=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/nubo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml

echo "== the desktop entry"
[ -f "$entry" ] || fail "no desktop entry named after the id $id"
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"

echo "== the AppStream file"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate: $metainfo"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree: $prefix"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not launch $id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the AppStream file has no release $version"

echo "== the document icon"
icon=$(sed -n 's|.*<icon name="\([^"]*\)"/>.*|\1|p' "$prefix/share/mime/packages/nubo.xml")
[ -n "$icon" ] || fail "the MIME type names no icon"
for size in 16 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/mimetypes/$icon.png" ] || fail "no $size pixel icon $icon"
done

echo "== the copyright file"
copyright=$prefix/share/doc/nubo/copyright
head -n 1 "$copyright" | grep -qFx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"
# Every licence a Files paragraph names is written out in a stand-alone paragraph.
while IFS= read -r licence; do
  grep -qx "License: $licence" <(awk '/^Files:/ { files = 1 } /^$/ { files = 0 } !files' "$copyright") ||
    fail "the copyright file does not give the text of $licence"
done < <(awk '/^Files:/ { files = 1 } /^$/ { files = 0 } files && /^License:/ { print $2 }' "$copyright")

echo "== the double-size pictures"
python3 - "$source/resources/images" <<'PY' || fail "the double-size pictures"
import glob, os, re, struct, sys

def size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])

images = sys.argv[1]
bad = []
for folder in (images, os.path.join(images, "glyph")):
    for path in sorted(glob.glob(os.path.join(folder, "*.png"))):
        name = os.path.basename(path)
        if name.endswith("@2x.png") or re.fullmatch(r"nubo-\d+\.png", name):
            continue  # the program icon comes in its own sizes
        double = path[:-4] + "@2x.png"
        if not os.path.exists(double):
            bad.append(f"{name} has no @2x variant")
        elif size(double) != tuple(2 * n for n in size(path)):
            bad.append(f"{os.path.basename(double)} is {size(double)}, not twice {size(path)}")
glyph = os.path.join(images, "glyph")
listed = set(re.findall(r"<file>([^<]+)</file>", open(os.path.join(glyph, "glyph.qrc")).read()))
for path in glob.glob(os.path.join(glyph, "*.png")):
    if os.path.basename(path) not in listed:
        bad.append(f"glyph.qrc does not list {os.path.basename(path)}")
for line in bad:
    print(line, file=sys.stderr)
sys.exit(1 if bad else 0)
PY

[ "$failures" -eq 0 ] || exit 1
echo "all package files are good"
