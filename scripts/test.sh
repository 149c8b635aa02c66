#!/usr/bin/env bash
# Installs what is needed, builds NUBO twice (plain and with sanitizers) and runs every test, then
# gives every fuzz target a short, repeatable run (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== tests: $preset"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz: short run of every target"
NUBO_FUZZ_SEED=1 NUBO_FUZZ_RUNS=2000 ./scripts/fuzz.sh 20
