#pragma once

// What the benchmarks share: a temporary folder, whole files, and a memory image with every slot of
// every table used, the way a busy printer's memory looks.

#include "EntryFixtures.h"
#include "TempDir.h"
#include "model/MemoryImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace nubo::bench {

// A fresh temporary folder, removed with everything in it at the end.
using BenchFolder = test::TempDir;

inline Bytes ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<MEMORYIMAGE> NewImage()
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    return image;
}

// All 260 slots used: label files, addresses and names of differing lengths, and glyphs with all
// seven sizes.
inline void FillWholeImage(MEMORYIMAGE &image)
{
    using test::Sjis;
    for (int i = 0; i < kFileSlots; ++i)
        test::SetEntry(image.files[size_t(i)], test::SampleLabelFile(), uint16_t(i % 10));
    for (int i = 0; i < kAddressSlots; ++i) {
        const std::string n = Sjis(std::to_string(i + 1));
        BuildAddressEntry(image.addresses[size_t(i)],
                          {Sjis("１０５－００１１"), Sjis("東京都港区芝公園") + n, Sjis("四丁目二番八号"),
                           Sjis("株式会社ゼンコー"), i % 3 ? "" : Sjis("営業部"), Sjis("山田太郎") + n, ""});
        image.addresses[size_t(i)].wGroup = uint16_t(i % 10);
    }
    for (int i = 0; i < kNameSlots; ++i)
        BuildNameEntry(image.names[size_t(i)], {Sjis("佐藤"), Sjis("花子") + Sjis(std::to_string(i)),
                                                Sjis("さとう"), Sjis("はなこ")});
    for (int i = 0; i < kGlyphSlots; ++i)
        BuildGlyphEntry(image.glyphs[size_t(i)], test::SampleGlyphs(), Sjis("かな"));
}

} // namespace nubo::bench
