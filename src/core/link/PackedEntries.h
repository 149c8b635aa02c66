#pragma once

// The packed entry records of the panes' clipboard block, read by the paste to the printer and by the
// paste between the panes:
//   count (32 bits), then per record: present flag (32, signed), group (16), length n (32, signed), n bytes
// All little-endian.

#include "model/MemoryImage.h"

#include <vector>

namespace nubo {

struct PackedEntry {
    int32_t bPresent = 0;
    uint16_t wGroup = 0;
    PayloadView data;
};

// The first `count` records of the block, whatever count the block itself announces. False (entries
// empty) when the block ends before them or a length is negative; the views point into the block.
bool ParsePackedEntries(PayloadView block, size_t count, std::vector<PackedEntry> &entries);

// Every record the block announces. A block shorter than its count says, whose records run past its
// end, or whose lengths are negative is refused as a whole (false, entries empty).
bool ParsePackedBlock(PayloadView block, std::vector<PackedEntry> &entries);

} // namespace nubo
