// Keeping a pane's unsaved work: the keeping of a full document of 6 MB (the image written as a
// document under a new name, flushed, its record written and flushed, the previous image removed),
// which the window program does a few seconds after each change and at once before a printer batch.

#include "BenchSupport.h"

#include "safety/CRecoveryStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace nubo;
using namespace nubo::bench;

namespace {

constexpr size_t kLabelFileBytes = 60000; // 100 label files of this size: 6 MB

void KeepFullDocument(benchmark::State &state)
{
    BenchFolder folder;
    auto image = NewImage();
    FillWholeImage(*image);
    Bytes payload(kLabelFileBytes, 0x20);
    const PayloadView sample = image->files[0].Payload();
    std::copy(sample.begin(), sample.end(), payload.begin());
    for (MEMORYENTRY &entry : image->files)
        SetEntryPayload(entry, payload);
    image->bModified = 1;
    image->strPath = folder.File("document.zvd");
    CRecoveryStore store(CRecoveryStore::FolderIn(folder.Path().string()));
    for (auto _ : state) {
        if (store.Keep(0, *image, DATAKIND_FILE) != FILE_OK) {
            state.SkipWithError("the keeping failed");
            return;
        }
    }
    store.RemoveAll();
}

} // namespace

BENCHMARK(KeepFullDocument)->Unit(benchmark::kMillisecond);
