#!/usr/bin/env bash
# Builds and runs the benchmarks (tests/bench) and compares their figures with the goals.
#
#   scripts/bench.sh          the huge CSV of the list import has 64 MB
#   scripts/bench.sh --long   the huge CSV has 1 GB (needs that much free space in $TMPDIR)
#
# Google Benchmark programs run 5 repetitions each and the medians are compared; the start-up timing
# takes the median of 10 starts. Times are wall-clock times unless marked "CPU".
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--long" ]; then
  export NUBO_BENCH_CSV_MB=1024
elif [ -n "${1:-}" ]; then
  echo "usage: scripts/bench.sh [--long]" >&2
  exit 2
fi

cmake --preset default >/dev/null
programs=(BenchZvdFile BenchPrinterRead BenchListImport BenchGlyphCanvas BenchRecoveryKeep StartupTiming)
cmake --build --preset default -j "$(nproc)" --target "${programs[@]}"

out=$(mktemp -d "${TMPDIR:-/tmp}/nubo-bench-XXXXXX")
trap 'rm -rf "$out"' EXIT
for program in BenchZvdFile BenchPrinterRead BenchListImport BenchGlyphCanvas BenchRecoveryKeep; do
  echo "== $program"
  "build/bench/$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$program.json" --benchmark_out_format=json
done
echo "== StartupTiming"
build/bench/StartupTiming 10 | tee "$out/startup.txt"

python3 - "$out" <<'PY'
import json, pathlib, re, sys
out = pathlib.Path(sys.argv[1])
median = {}
for f in out.glob("*.json"):
    for b in json.loads(f.read_text())["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            median[b["run_name"]] = (b["real_time"] * scale, b["cpu_time"] * scale)

def ratio(name, a, b, goal):
    (ra, ca), (rb, cb) = median[a], median[b]
    verdict = "met" if ra / rb <= goal else "missed"
    print(f"{name:44s} {ra / rb:6.2f}x  (CPU {ca / cb:6.2f}x)  goal {goal}x  {verdict}")

print("\n== figures against the goals (medians)")
ratio(".zvd load vs raw read", "ZvdLoad", "RawRead", 2)
ratio(".zvd save vs raw write, flushed and renamed", "ZvdSave", "RawWriteFlushed", 2)
ratio(".zvd save vs bare raw write", "ZvdSave", "RawWrite", 2)
ratio("printer read vs request/answer files alone", "PrinterReadAllKinds", "RequestAndAnswerFilesAlone", 3)
ratio("first 100 rows of a huge CSV vs 100-row CSV", "ImportFirst100RowsOfHugeCsv", "Import100RowCsv", 1.1)
for tool in ("LineToolMove", "FilledEllipseToolMove"):
    if tool in median:
        real, cpu = median[tool]
        verdict = "met" if real < 1000 else "missed"
        print(f"{'mouse move + repaint, 48x48, ' + tool:44s} {real:7.0f} us (CPU {cpu:5.0f} us)  goal < 1000 us  {verdict}")
if "KeepFullDocument" in median:
    real, cpu = median["KeepFullDocument"]
    verdict = "met" if real < 30000 else "missed"
    print(f"{'keeping a full 6 MB document':44s} {real / 1000:7.1f} ms (CPU {cpu / 1000:5.1f} ms)  goal < 30 ms  {verdict}")
text = (out / "startup.txt").read_text()
m = re.search(r"ratio time ([0-9.]+) .*memory ([0-9.]+)", text)
if m:
    t, mem = float(m.group(1)), float(m.group(2))
    print(f"{'start-up to first painted window':44s} {t:6.2f}x  goal 1.25x  {'met' if t <= 1.25 else 'missed'}")
    print(f"{'peak memory at first paint':44s} {mem:6.2f}x  goal 1.3x   {'met' if mem <= 1.3 else 'missed'}")
PY
