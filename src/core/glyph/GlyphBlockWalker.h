#pragma once

// Walking the stored bitmap blocks of a glyph entry payload. A block: 0x00 0x00, items (tag byte,
// length byte, that many value bytes) from block offset 2 until a 0x0000 unit at an even block
// offset, that unit, D bytes of stored rows, padding to an even count, 0x00 0x00. Every read stays
// inside the payload.

#include <cstddef>
#include <optional>

#include "model/MemoryImage.h"

namespace nubo {

struct StoredBlockHeader {
    int width = 0;     // first value byte of tag 0 (0 when missing)
    int height = 0;    // first value byte of tag 1 (0 when missing)
    int dataBytes = 0; // tag 2, big-endian (0 when missing)
    size_t items = 0;  // payload offset of the 0x0000 unit that ends the items
    size_t data = 0;   // payload offset of the stored rows
    size_t next = 0;   // payload offset after the block (may lie past the payload)
};

// The first block: after the reading and the empty second text; none when the payload ends first.
PayloadPos FirstStoredBlock(PayloadView payload);
// Reads the items of the block at offset block; none when the items run past the payload.
std::optional<StoredBlockHeader> ReadStoredBlockHeader(PayloadView payload, size_t block);
// True when the block's w × h rows of (w + 7) / 8 bytes lie inside the payload and its size is
// 1 … 48 on both sides.
bool StoredRowsFit(PayloadView payload, const StoredBlockHeader &header);

} // namespace nubo
