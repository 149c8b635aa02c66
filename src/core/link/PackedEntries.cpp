/*
 * Cuts a block into record views from front to back. ParsePackedBlock takes the count from the
 * first four bytes and hands it to ParsePackedEntries, which collects records in a local list and
 * gives them out only once the last one has fitted, so a failure halfway leaves the caller's list
 * empty.
 */
#include "PackedEntries.h"

#include "app/CByteReader.h"

namespace nubo {

namespace {

constexpr size_t kCountSize = 4;
constexpr size_t kRecordHeadSize = 10;

} // namespace

bool ParsePackedEntries(PayloadView block, size_t count, std::vector<PackedEntry> &entries)
{
    entries.clear();
    if (block.size() < kCountSize)
        return false;
    // Every record takes at least its head, so a count the block cannot hold is refused at once.
    if (count > (block.size() - kCountSize) / kRecordHeadSize)
        return false;
    std::vector<PackedEntry> read;
    read.reserve(count);
    size_t pos = kCountSize;
    for (size_t i = 0; i < count; ++i) {
        if (block.size() - pos < kRecordHeadSize)
            return false;
        CByteReader head(block.subspan(pos, kRecordHeadSize));
        PackedEntry entry;
        entry.bPresent = int32_t(head.U32(0));
        entry.wGroup = head.U16(4);
        const int32_t length = int32_t(head.U32(6));
        pos += kRecordHeadSize;
        // The sign test has to come first, because a negative length cast to size_t would turn
        // huge. pos never exceeds the block size here, so the subtraction cannot wrap.
        if (length < 0 || block.size() - pos < size_t(length))
            return false;
        entry.data = block.subspan(pos, size_t(length));
        pos += size_t(length);
        read.push_back(entry);
    }
    entries = std::move(read);
    return true;
}

bool ParsePackedBlock(PayloadView block, std::vector<PackedEntry> &entries)
{
    entries.clear();
    if (block.size() < kCountSize)
        return false;
    return ParsePackedEntries(block, CByteReader(block).U32(0), entries);
}

} // namespace nubo
