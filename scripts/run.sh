#!/usr/bin/env bash
# Installs what is needed, builds NUBO and starts it on the emulated printer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec ./build/bin/nubo "$@"
