#!/usr/bin/env bash
# Saves screenshots of the main window, one per kind of data, and of the About box into a folder
# (default build/screenshots). The program runs off screen on the emulated printer, with a sample
# document in the left pane and a profile of its own, so the user's settings are not touched.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshots}")"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target nubo nubo-tool prnlink nubo_help

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/printers" "$tmp/documents/DATA"
cat >"$tmp/spooler.ini" <<INI
[Spooler]
DriverDirectory=$PWD/build/driver
StateDirectory=$tmp/printers
[Printer1]
Name=ORBEL VX520
Driver=ZENKOR ORBEL VX520
Signature=ZENKOR ORBEL SERIES DRIVER
INI
./build/bin/nubo-tool sample "$tmp/printers/ORBEL VX520.zvd"
./build/bin/nubo-tool sample "$tmp/documents/DATA/サンプル.zvd"

HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share" \
  XDG_CACHE_HOME="$tmp/home/.cache" NUBO_DATA_DIR="$tmp/documents" NUBO_SPOOLER="ini:$tmp/spooler.ini" \
  QT_QPA_PLATFORM=offscreen ./build/bin/nubo --screenshot "$out" "$tmp/documents/DATA/サンプル.zvd"
