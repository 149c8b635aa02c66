#pragma once

// The packed entry records of the panes' clipboard block, as the paste to the printer reads them:
//   count (32 bits), then per record: present flag (32, signed), group (16), length n (32, signed), n bytes
// All little-endian. The count is not used here; records are read one after another.

#include "model/MemoryImage.h"

#include <vector>

namespace nubo {

struct PackedEntry {
    int32_t bPresent = 0;
    uint16_t wGroup = 0;
    PayloadView data;
};

// The first `count` records of the block. False when the block ends before them or a length is
// negative; the views point into the block.
bool ParsePackedEntries(PayloadView block, size_t count, std::vector<PackedEntry> &entries);

} // namespace nubo
