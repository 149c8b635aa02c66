#!/usr/bin/env bash
# Installs what is needed, builds NUBO and starts it with --emulated: unless a spooler is configured
# (NUBO_SPOOLER, or "Spooler" in the program's profile), it runs on the emulated printer that the
# program prepares in its work folder (see `nubo --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
exec ./build/bin/nubo --emulated "$@"
