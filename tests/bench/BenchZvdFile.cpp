// Loading and saving a document with all 260 slots used, against reading and writing the same bytes
// raw. A save writes a temporary file, flushes it to the disk and renames it over the old file, so
// it is measured against a raw write with the same flush and rename as well as against a bare write.

#include "BenchSupport.h"

#include "link/DocumentSave.h"
#include "model/ZvdFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace nubo;
using namespace nubo::bench;

namespace {

// The input shared by the benchmarks: the full image in memory, the same image saved as a file,
// and that file's bytes. The members depend on their order, since path is made from folder.
struct Document {
    BenchFolder folder;
    std::unique_ptr<MEMORYIMAGE> image = NewImage();
    std::string path = folder.File("whole.zvd");
    Bytes bytes;

    Document()
    {
        FillWholeImage(*image);
        if (SaveImageFile(*image, path) != 0)
            throw std::runtime_error("cannot save the document");
        // Read back from the saved file, so the raw benchmarks move exactly the bytes that a
        // document load or save does.
        bytes = ReadWhole(path);
    }
};

Document &TheDocument()
{
    static Document document;
    return document;
}

// With flushAndRename it writes a neighbouring ".tmp" file, flushes it and renames it over the
// target, the steps a document save takes. Without it the target is overwritten directly.
bool WriteRaw(const std::string &path, const Bytes &bytes, bool flushAndRename)
{
    const std::string target = flushAndRename ? path + ".tmp" : path;
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure; it is not continued.
    bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // The flush has to come before the rename. Otherwise a power cut could leave the final name on
    // a file whose data never reached the disk.
    if (flushAndRename)
        ok = ok && fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is released even when an earlier step
    // failed.
    ok = close(fd) == 0 && ok;
    if (flushAndRename)
        ok = ok && rename(target.c_str(), path.c_str()) == 0;
    return ok;
}

bool ReadRaw(const std::string &path, Bytes &bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const off_t size = lseek(fd, 0, SEEK_END);
    // The caller's buffer is reused, so from the second read of the same file on no memory has to
    // be allocated.
    bytes.resize(size_t(size));
    // Reads from offset 0 explicitly, because the lseek above left the file position at the end.
    const bool ok = pread(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
    close(fd);
    return ok;
}

void ZvdLoad(benchmark::State &state)
{
    Document &doc = TheDocument();
    auto image = NewImage();
    for (auto _ : state) {
        if (LoadImageFile(*image, doc.path) != 0)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.bytes.size()));
}

void RawRead(benchmark::State &state)
{
    Document &doc = TheDocument();
    Bytes bytes;
    for (auto _ : state) {
        if (!ReadRaw(doc.path, bytes))
            state.SkipWithError("read failed");
        // Makes the bytes count as used, so the compiler cannot drop work whose result nobody
        // looks at.
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.bytes.size()));
}

void ZvdSave(benchmark::State &state)
{
    Document &doc = TheDocument();
    const std::string path = doc.folder.File("saved.zvd");
    for (auto _ : state) {
        // Set before each save, so that every iteration starts from the same state whatever the
        // previous save did to the flag.
        doc.image->bModified = 1;
        if (SaveImageFile(*doc.image, path) != 0)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.bytes.size()));
}

// The fair counterpart of ZvdSave: with the same flush and rename on both sides, the difference
// left is the work of building the file.
void RawWriteFlushed(benchmark::State &state)
{
    Document &doc = TheDocument();
    const std::string path = doc.folder.File("raw-flushed.bin");
    for (auto _ : state) {
        if (!WriteRaw(path, doc.bytes, true))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.bytes.size()));
}

// The lower bound for a write. Without a flush it can end once the data is in the page cache, so
// it says little about the disk.
void RawWrite(benchmark::State &state)
{
    Document &doc = TheDocument();
    const std::string path = doc.folder.File("raw.bin");
    for (auto _ : state) {
        if (!WriteRaw(path, doc.bytes, false))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.bytes.size()));
}

} // namespace

BENCHMARK(ZvdLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZvdSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawWriteFlushed)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawWrite)->Unit(benchmark::kMicrosecond);
