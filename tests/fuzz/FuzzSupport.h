#pragma once

// Helpers shared by the fuzz targets: a private scratch folder for parsers that read files, a check
// that stops the run on a broken promise, and the display texts of an image's entries.

#include "model/MemoryImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace nubo::fuzz {

// A folder of this process, on a memory file system when there is one, removed at exit. Every
// temporary file the program makes (TMPDIR) goes there too.
const std::string &ScratchFolder();

// Writes the bytes as the file `name` in the scratch folder and returns its path.
std::string WriteScratchFile(const std::string &name, std::span<const uint8_t> bytes);

// The whole file, or empty when it cannot be read.
Bytes ReadScratchFile(const std::string &path);

// Stops the run with a message when a promise of the code under test is broken.
[[noreturn]] void Broken(const char *what, const char *file, int line);

// Builds every text and picture the windows show for each present slot of the image: the caption,
// the preview lines and bitmaps, the group label and the list fields.
void ShowEveryEntry(const MEMORYIMAGE &image);

// Same slot by slot: group and payload bytes of every slot that holds a payload. A slot marked present
// without a payload holds nothing and is stored as an empty slot, so it counts as empty.
bool SameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b);

} // namespace nubo::fuzz

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::nubo::fuzz::Broken(#cond, __FILE__, __LINE__);                                                 \
    } while (0)
