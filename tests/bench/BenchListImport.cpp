// Importing an address list: the first 100 rows of a huge CSV file against a CSV file of 100 rows.
// The import fills the 100 address slots and must not read on through the rest of a big file.
//
// The huge file has NUBO_BENCH_CSV_MB megabytes (64 by default; the long run uses 1024). It is
// made in a temporary folder when the benchmark starts and removed at the end.

#include "BenchSupport.h"

#include "lists/ListCommand.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace nubo;
using namespace nubo::bench;

namespace {

size_t HugeFileBytes()
{
    const char *mb = std::getenv("NUBO_BENCH_CSV_MB");
    const long value = mb && *mb ? std::strtol(mb, nullptr, 10) : 64;
    return size_t(value > 0 ? value : 64) << 20;
}

// One address row as the list export writes it (code page 932).
std::string Row(size_t n)
{
    using test::Sjis;
    return Sjis("１０５－００１１,東京都港区芝公園") + std::to_string(n) +
           Sjis(",四丁目二番八号,株式会社ゼンコー,営業部,山田太郎,\r\n");
}

void WriteRows(const std::string &path, size_t minBytes, size_t minRows)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    size_t bytes = 0;
    for (size_t n = 0; n < minRows || bytes < minBytes; ++n) {
        const std::string row = Row(n);
        if (std::fwrite(row.data(), 1, row.size(), f) != row.size())
            throw std::runtime_error("cannot write " + path);
        bytes += row.size();
    }
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

struct Lists {
    BenchFolder folder;
    std::string small = folder.File("100rows.csv");
    std::string huge = folder.File("huge.csv");

    Lists()
    {
        WriteRows(small, 0, kAddressSlots);
        WriteRows(huge, HugeFileBytes(), kAddressSlots);
    }
};

Lists &TheLists()
{
    static Lists lists;
    return lists;
}

void Import(benchmark::State &state, const std::string &path)
{
    auto image = NewImage();
    for (auto _ : state) {
        const ListCommandResult result = ImportList(*image, DATAKIND_ADDRESS, path);
        if (!result.ok || result.slots != kAddressSlots)
            state.SkipWithError("the import did not fill every slot");
    }
}

void ImportFirst100RowsOfHugeCsv(benchmark::State &state)
{
    Import(state, TheLists().huge);
    state.counters["file_MB"] = double(HugeFileBytes() >> 20);
}

void Import100RowCsv(benchmark::State &state)
{
    Import(state, TheLists().small);
}

} // namespace

BENCHMARK(Import100RowCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(ImportFirst100RowsOfHugeCsv)->Unit(benchmark::kMicrosecond);
