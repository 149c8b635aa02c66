#include "PackedEntries.h"

namespace nubo {

namespace {

constexpr size_t kCountSize = 4;
constexpr size_t kRecordHeadSize = 10;

uint32_t Le32(PayloadView b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t Le16(PayloadView b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

} // namespace

bool ParsePackedEntries(PayloadView block, size_t count, std::vector<PackedEntry> &entries)
{
    entries.clear();
    if (block.size() < kCountSize)
        return false;
    size_t pos = kCountSize;
    for (size_t i = 0; i < count; ++i) {
        if (block.size() - pos < kRecordHeadSize)
            return false;
        PackedEntry entry;
        entry.bPresent = int32_t(Le32(block, pos));
        entry.wGroup = Le16(block, pos + 4);
        const int32_t length = int32_t(Le32(block, pos + 6));
        pos += kRecordHeadSize;
        if (length < 0 || block.size() - pos < size_t(length))
            return false;
        entry.data = block.subspan(pos, size_t(length));
        pos += size_t(length);
        entries.push_back(entry);
    }
    return true;
}

} // namespace nubo
