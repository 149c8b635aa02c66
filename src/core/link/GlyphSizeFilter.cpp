/*
 * Copies a glyph entry while dropping the bitmap blocks whose size the mask does not allow.
 * FilterGlyphSizes keeps the leading part, up to and including the second zero pair, unchanged;
 * ReadBlock then measures one block at a time so the walk can step to the next, until the 0D 0A
 * mark. Bytes after that mark are not copied.
 */
#include "GlyphSizeFilter.h"

#include "glyph/CGlyph.h"

namespace nubo {

namespace {

constexpr uint8_t kCR = 0x0D;
constexpr uint8_t kLF = 0x0A;

// The first offset at or after `from` where two zero bytes stand, searching byte by byte.
std::optional<size_t> FindZeroPair(PayloadView data, size_t from)
{
    // Written as i + 1 < size because size() - 1 would wrap around for empty data.
    for (size_t i = from; i + 1 < data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0)
            return i;
    }
    return std::nullopt;
}

bool IsEndMarkAt(PayloadView data, size_t p)
{
    return p + 1 < data.size() && data[p] == kCR && data[p + 1] == kLF;
}

struct BlockInfo {
    int width = 0;
    int height = 0;
    size_t length = 0;
};

// Walks the items of the block at p. None when an item or the block runs past the end.
std::optional<BlockInfo> ReadBlock(PayloadView data, size_t p)
{
    BlockInfo info;
    size_t dataBytes = 0;
    size_t c = 2;
    for (;;) {
        if (p + c + 1 >= data.size())
            return std::nullopt;
        const uint8_t tag = data[p + c];
        const uint8_t len = data[p + c + 1];
        // A zero tag ends the list only with a zero length; with a length of 1 or more it carries
        // the width.
        if (tag == 0 && len == 0)
            break;
        const size_t value = p + c + 2;
        if (value + len > data.size())
            return std::nullopt;
        if (tag == 0 && len >= 1)
            info.width = data[value];
        else if (tag == 1 && len >= 1)
            info.height = data[value];
        else if (tag == 2 && len >= 2)
            dataBytes = size_t(data[value]) << 8 | data[value + 1];
        c += size_t(len) + 2;
    }
    // Data and item bytes are each rounded up to an even count, then 4 is added. Items for width
    // 24, height 24 and 72 data bytes give c = 2 + 3 + 3 + 4 = 12, so the length is 72 + 12 + 4 =
    // 88.
    info.length = 2 * ((dataBytes + 1) / 2) + 2 * ((c + 1) / 2) + 4;
    if (info.length > data.size() - p)
        return std::nullopt;
    return info;
}

// The bit of the first standard size that (w, h) matches, or -1.
int StandardSizeBit(int width, int height)
{
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        if (width == kGlyphSizes[i] && height == kGlyphSizes[i])
            return i;
    }
    return -1;
}

} // namespace

std::optional<Bytes> FilterGlyphSizes(PayloadView data, int32_t mask)
{
    const auto first = FindZeroPair(data, 2);
    if (!first)
        return std::nullopt;
    const auto second = FindZeroPair(data, *first + 2);
    if (!second)
        return std::nullopt;
    size_t p = *second + 2;

    Bytes out(data.begin(), data.begin() + std::ptrdiff_t(p));
    while (!IsEndMarkAt(data, p)) {
        const auto block = ReadBlock(data, p);
        if (!block)
            return std::nullopt;
        const int bit = StandardSizeBit(block->width, block->height);
        // The bit is tested for -1 first because a negative shift is undefined. A mask of 5 passes
        // sizes 0 and 2.
        if (bit >= 0 && (uint32_t(mask) >> bit & 1u) != 0) {
            const auto begin = data.begin() + std::ptrdiff_t(p);
            out.insert(out.end(), begin, begin + std::ptrdiff_t(block->length));
        }
        // A block measures at least 6 bytes, so the walk moves forward each time and must end.
        p += block->length;
    }
    out.push_back(kCR);
    out.push_back(kLF);
    return out;
}

} // namespace nubo
