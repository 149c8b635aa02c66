#!/usr/bin/env bash
# Runs every fuzz target (tests/fuzz) for a while, each on a copy of its kept corpus.
#
#   scripts/fuzz.sh [seconds] [target ...]
#
# seconds: how long each target runs (default 600; the test command uses a few seconds).
# target:  names such as zvd_load or list_text (default: all of them).
# NUBO_FUZZ_KEEP=1 merges the inputs that found new code paths back into tests/fuzz/corpus/<target>.
#
# The targets are built with clang, AddressSanitizer and UndefinedBehaviorSanitizer (the "fuzz"
# preset, folder build-fuzz). An input that crashes a target, trips a sanitizer, leaks or breaks one of
# the targets' checks is copied to tests/fuzz/corpus/<target>/crash-<hash>, where the replay tests of
# every later test run pick it up; the script then fails. Fix the fault and commit the input with it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [seconds] [target ...]" >&2
  exit 2
fi

echo "== build: fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build-fuzz/fuzz
corpus=tests/fuzz/corpus
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$bin"/fuzz_*; do
    targets+=("${program##*/fuzz_}")
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nubo-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

# NUBO_FUZZ_SEED and NUBO_FUZZ_RUNS make a run repeatable: the same inputs on every machine, whatever
# its speed (the test command uses them, so that its outcome does not depend on how fast CI is).
extra=()
[ -n "${NUBO_FUZZ_SEED:-}" ] && extra+=("-seed=$NUBO_FUZZ_SEED")
[ -n "${NUBO_FUZZ_RUNS:-}" ] && extra+=("-runs=$NUBO_FUZZ_RUNS")

failed=()
for name in "${targets[@]}"; do
  program="$bin/fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "no fuzz target named $name" >&2
    exit 2
  fi
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp "$corpus/$name"/* "$work/$name/corpus/"
  echo "== fuzz: $name for up to ${seconds}s"
  # A worker may start a child (the .xls reader is a program of its own); only the exit status of the
  # fuzzer itself counts.
  if "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 "${extra[@]}" \
      -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" >"$work/$name/log" 2>&1; then
    grep -E '^Done ' "$work/$name/log" | tail -n 1 || true
  else
    failed+=("$name")
    tail -n 60 "$work/$name/log"
    for artifact in "$work/$name/artifacts"/*; do
      [ -e "$artifact" ] || continue
      kept="$corpus/$name/crash-$(sha1sum "$artifact" | cut -c1-40)"
      cp "$artifact" "$kept"
      echo "kept the failing input as $kept"
    done
  fi
  if [ "${NUBO_FUZZ_KEEP:-0}" = 1 ]; then
    # Only the inputs that reach code the kept corpus does not are added.
    mkdir -p "$work/$name/merged"
    cp "$corpus/$name"/* "$work/$name/merged/"
    "$program" -merge=1 "$work/$name/merged" "$work/$name/corpus" >/dev/null 2>&1 || true
    for input in "$work/$name/merged"/*; do
      [ -e "$corpus/$name/${input##*/}" ] || cp "$input" "$corpus/$name/found-${input##*/}"
    done
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi
echo "== fuzz: all ${#targets[@]} targets ran without a failure"
