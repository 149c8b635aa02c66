#!/usr/bin/env bash
# Builds the picture generator and renders every PNG of this folder again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${TMPDIR:-/tmp}/nubo-make-images-$$"
trap 'rm -rf "$build"' EXIT
cmake -S "$here/src" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null
QT_QPA_PLATFORM=offscreen "$build/nubo-make-images" "$here"
