#pragma once

// Saving a document as the program does: the .zvd writer of model/ZvdFile.h, with the slot flag
// that marks the entries a VX420 printer would receive altered.

#include <cstdint>
#include <string>

#include "model/FileErrors.h"
#include "model/MemoryImage.h"

namespace nubo {

// kZvdSlotConvertible for a file or glyph entry that the VX420 conversion would change (tried on a
// copy), kZvdSlotPresent otherwise. Returns FILE_OK, or -2 when the copy cannot be made.
FileResult Vx420SlotFlags(const MEMORYENTRY &entry, DATAKIND kind, uint16_t &flags);

// WriteImageFile with the slot flags above; the results and guarantees are those of WriteImageFile.
FileResult SaveImageFile(MEMORYIMAGE &image, const std::string &path);

} // namespace nubo
