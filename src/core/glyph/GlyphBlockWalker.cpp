/*
 * Parses stored bitmap blocks in place, one at a time. A walk starts at FirstStoredBlock, hands
 * each offset to ReadStoredBlockHeader and goes on at the header's next; StoredRowsFit checks
 * separately that the rows can be read, since a header is returned even when they are cut short.
 */
#include "GlyphBlockWalker.h"

#include "CGlyph.h"

namespace nubo {

PayloadPos FirstStoredBlock(PayloadView payload)
{
    // The reading and the empty second text are two-byte strings, as a record's title and group.
    return GetFirstRecord(payload);
}

std::optional<StoredBlockHeader> ReadStoredBlockHeader(PayloadView payload, size_t block)
{
    if (block >= payload.size())
        return std::nullopt;
    const size_t avail = payload.size() - block;
    const uint8_t *b = payload.data() + block;
    StoredBlockHeader header;
    size_t i = 2;
    for (;;) {
        // The end unit is sought at even block offsets only, so i = 5 looks at bytes 6 and 7.
        const size_t unit = (i + 1) & ~size_t{1};
        if (unit + 1 >= avail)
            return std::nullopt;
        if (b[unit] == 0 && b[unit + 1] == 0) {
            header.items = block + unit;
            header.data = block + unit + 2;
            break;
        }
        if (i + 1 >= avail)
            return std::nullopt;
        const uint8_t tag = b[i];
        const size_t length = b[i + 1];
        if (i + 2 + length > avail)
            return std::nullopt;
        const uint8_t *value = b + i + 2;
        if (tag == 0 && length >= 1)
            header.width = value[0];
        else if (tag == 1 && length >= 1)
            header.height = value[0];
        else if (tag == 2 && length >= 1)
            header.dataBytes = (value[0] << 8) | (length >= 2 ? value[1] : 0);
        i += 2 + length;
    }
    // An odd data length is padded: 9 bytes take 10, and the closing zeros put next 12 bytes after
    // data.
    header.next = header.data + ((size_t(header.dataBytes) + 1) / 2) * 2 + 2;
    return header;
}

bool StoredRowsFit(PayloadView payload, const StoredBlockHeader &header)
{
    const int w = header.width;
    const int h = header.height;
    if (w < 1 || h < 1 || w > kMaxGlyphDots || h > kMaxGlyphDots)
        return false;
    const size_t rows = size_t(h) * size_t((w + 7) / 8);
    // Comparing data with the size first keeps the subtraction from wrapping.
    return header.data <= payload.size() && rows <= payload.size() - header.data;
}

} // namespace nubo
