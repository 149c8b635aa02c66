#!/usr/bin/env bash
# Builds the picture generator and renders SetUp's pictures (this folder) and the desktop icon
# (packaging/icons) again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(mktemp -d "${TMPDIR:-/tmp}/nubo-setup-art.XXXXXX")"
trap 'rm -rf "$build"' EXIT
cmake -S "$here/art" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/nubo-make-setup-art" "$here" "$here/../../packaging/icons"
