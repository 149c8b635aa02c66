/*
 * Manages the slots' payload blocks and reads and edits the bytes in them. Copying or editing a
 * payload builds the new block first and moves it in last, so a failed allocation leaves the entry
 * as it was. Emptying or replacing a whole table renews the image's generation, while single-slot
 * edits leave it alone. The walkers build on each other: title, group text, first record, then
 * record after record. GetFirstRecord and GetNextRecord can return the offset of the end mark, so
 * a loop over records has to test for it.
 */
#include "MemoryImage.h"
#include "StoredFieldTexts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

namespace nubo {

namespace {

// Both arrays are indexed by the kind's value, with names before glyphs; kImageTableOrder has
// these two the other way round, so its positions do not fit here.
constexpr std::array<int, 4> kSlotCounts = {kFileSlots, kAddressSlots, kNameSlots, kGlyphSlots};
constexpr std::array<uint8_t, 4> kKindCodes = {0x01, 0x02, 0x03, 0x10};

// The last generation given to an image; generations are never reused, so two images (or one image
// before and after a replacement) never share one.
std::atomic<uint64_t> g_nLastGeneration{0};

std::unique_ptr<uint8_t[]> AllocateBlock(size_t size)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

// Size of a control record: its item list runs from offset 2 until, at an even offset, two zero bytes.
PayloadPos ControlRecordSize(PayloadView payload, size_t start)
{
    const size_t avail = payload.size() - start;
    size_t i = 2;
    for (;;) {
        // Items may have odd lengths, so the closing zero pair is looked for at i rounded up to
        // even, while the next item starts at i itself. In 30 00 80 01 05 00 00 00 the item at 2
        // has length 1 and leads to i = 5 and e = 6, where the zero pair gives a size of 8.
        const size_t e = (i + 1) & ~size_t{1};
        if (e + 1 >= avail)
            return std::nullopt;
        if (payload[start + e] == 0 && payload[start + e + 1] == 0)
            return e + 2;
        if (i + 1 >= avail)
            return std::nullopt;
        i += size_t{payload[start + i + 1]} + 2;
    }
}

bool BuildFieldEntry(MEMORYENTRY &entry, uint8_t kindCode, std::vector<std::string> fields, size_t count)
{
    fields = StoredFieldTexts(kindCode == 0x02 ? DATAKIND_ADDRESS : DATAKIND_NAME, std::move(fields));
    fields.resize(count);

    // Six bytes of head and two of end mark, then for each field an 8-byte record, the text and a
    // 2-byte zero code. Four name fields with 8 bytes of text in all take 8 + 40 + 8 = 56 bytes.
    size_t size = 6 + 2;
    for (const auto &f : fields)
        size += f.size() + 10;
    if (size > size_t{INT32_MAX})
        return false;

    auto block = AllocateBlock(size);
    if (!block)
        return false;
    uint8_t *p = block.get();
    // The two zero codes after the first two bytes are an empty title and an empty group text,
    // which puts the first record at offset 6.
    const uint8_t head[6] = {kindCode, 0x01, 0, 0, 0, 0};
    p = std::copy(std::begin(head), std::end(head), p);
    for (size_t i = 0; i < fields.size(); ++i) {
        const uint8_t record[8] = {kFieldRecordType, 0x00, 0x80, 0x01, uint8_t(i), 0x00, 0x00, 0x00};
        p = std::copy(std::begin(record), std::end(record), p);
        p = std::copy(fields[i].begin(), fields[i].end(), p);
        *p++ = 0;
        *p++ = 0;
    }
    *p++ = 0x0D;
    *p++ = 0x0A;

    entry.pData = std::move(block);
    entry.bPresent = 1;
    entry.nLength = int32_t(size);
    return true;
}

} // namespace

int SlotCount(int kind)
{
    return IsValidKind(kind) ? kSlotCounts[size_t(kind)] : 0;
}

uint8_t KindCode(DATAKIND kind)
{
    return IsValidKind(kind) ? kKindCodes[size_t(kind)] : 0;
}

PayloadView MEMORYENTRY::Payload() const
{
    if (!pData || nLength <= 0)
        return {};
    return {pData.get(), size_t(nLength)};
}

std::span<MEMORYENTRY> Table(MEMORYIMAGE &image, int kind)
{
    switch (kind) {
    case DATAKIND_FILE: return image.files;
    case DATAKIND_ADDRESS: return image.addresses;
    case DATAKIND_NAME: return image.names;
    case DATAKIND_GLYPH: return image.glyphs;
    default: return {};
    }
}

std::span<const MEMORYENTRY> Table(const MEMORYIMAGE &image, int kind)
{
    return Table(const_cast<MEMORYIMAGE &>(image), kind);
}

MEMORYENTRY *GetEntry(MEMORYIMAGE &image, int kind, int index)
{
    auto table = Table(image, kind);
    // The sign is tested before the cast, which would turn -1 into a huge index. An invalid kind
    // has an empty table and fails here too.
    if (index < 0 || size_t(index) >= table.size())
        return nullptr;
    return &table[size_t(index)];
}

const MEMORYENTRY *GetEntry(const MEMORYIMAGE &image, int kind, int index)
{
    return GetEntry(const_cast<MEMORYIMAGE &>(image), kind, index);
}

void ClearEntry(MEMORYENTRY &entry)
{
    entry.pData.reset();
    entry.bPresent = 0;
    entry.wGroup = 0;
    entry.nLength = 0;
}

bool ClearEntry(MEMORYIMAGE &image, int kind, int index)
{
    MEMORYENTRY *entry = GetEntry(image, kind, index);
    if (!entry)
        return false;
    ClearEntry(*entry);
    return true;
}

void ClearTable(MEMORYIMAGE &image, int kind)
{
    for (auto &entry : Table(image, kind))
        ClearEntry(entry);
    RenewGeneration(image);
}

void ClearImage(MEMORYIMAGE &image)
{
    for (DATAKIND kind : kImageTableOrder)
        ClearTable(image, kind);
}

void RenewGeneration(MEMORYIMAGE &image)
{
    image.nGeneration = ++g_nLastGeneration;
}

void TakeImage(MEMORYIMAGE &dst, MEMORYIMAGE &src)
{
    if (&dst == &src)
        return;
    for (DATAKIND kind : kImageTableOrder)
        TakeTable(dst, src, kind);
    dst.bModified = src.bModified;
    dst.bUntitled = src.bUntitled;
    dst.strPath = std::move(src.strPath);
    dst.identity = std::move(src.identity);
    // Clears the flags and identity of src and empties its path, which a moved-from string does
    // not promise to be.
    InitImage(src);
}

void TakeTable(MEMORYIMAGE &dst, MEMORYIMAGE &src, int kind)
{
    if (&dst == &src)
        return;
    const auto to = Table(dst, kind);
    const auto from = Table(src, kind);
    // The swap hands dst's old blocks to src, where ClearTable frees them. Without the self check
    // above, the call would empty the very table it should keep.
    std::swap_ranges(to.begin(), to.end(), from.begin());
    ClearTable(src, kind);
    RenewGeneration(dst);
}

void InitImage(MEMORYIMAGE &image)
{
    ClearImage(image);
    image.bModified = 0;
    image.bUntitled = 0;
    image.strPath.clear();
    image.identity = {};
}

void FreeImage(MEMORYIMAGE &image)
{
    ClearImage(image);
    // Swapping with a temporary gives up the string's memory, which clear() in InitImage need not
    // do. Unlike there, the flags stay as they are.
    std::string().swap(image.strPath);
    image.identity = {};
}

bool CopyEntry(MEMORYENTRY &dst, const MEMORYENTRY &src)
{
    if (&dst == &src)
        return true;
    std::unique_ptr<uint8_t[]> block;
    const PayloadView bytes = src.Payload();
    if (!bytes.empty()) {
        block = AllocateBlock(bytes.size());
        if (!block)
            return false;
        std::memcpy(block.get(), bytes.data(), bytes.size());
    }
    dst.bPresent = src.bPresent;
    dst.wGroup = src.wGroup;
    dst.nLength = int32_t(bytes.size());
    dst.pData = std::move(block);
    return true;
}

bool CopyEntry(MEMORYIMAGE &image, int kind, int index, const MEMORYENTRY &src)
{
    MEMORYENTRY *entry = GetEntry(image, kind, index);
    return entry && CopyEntry(*entry, src);
}

bool CopyImage(MEMORYIMAGE &dst, const MEMORYIMAGE &src)
{
    if (&dst == &src)
        return true;
    // The old contents go before the first copy, so a failure leaves dst empty, not restored. Only
    // the tables are copied: dst keeps its own flags, path and identity.
    ClearImage(dst);
    for (DATAKIND kind : kImageTableOrder) {
        auto to = Table(dst, kind);
        auto from = Table(src, kind);
        for (size_t i = 0; i < to.size(); ++i) {
            if (!CopyEntry(to[i], from[i])) {
                ClearImage(dst);
                return false;
            }
        }
    }
    return true;
}

bool IsPresent(const MEMORYIMAGE &image, int kind, int index)
{
    const MEMORYENTRY *entry = GetEntry(image, kind, index);
    return entry && entry->bPresent != 0;
}

bool AnyPresent(const MEMORYIMAGE &image, int kind)
{
    auto table = Table(image, kind);
    return std::any_of(table.begin(), table.end(), [](const MEMORYENTRY &e) { return e.bPresent != 0; });
}

bool SetEntryPayload(MEMORYENTRY &entry, PayloadView bytes)
{
    if (bytes.size() > size_t{INT32_MAX})
        return false;
    std::unique_ptr<uint8_t[]> block;
    if (!bytes.empty()) {
        block = AllocateBlock(bytes.size());
        if (!block)
            return false;
        std::memcpy(block.get(), bytes.data(), bytes.size());
    }
    // The old block is released only after the copy, so bytes may be a view of this entry's own
    // payload.
    entry.pData = std::move(block);
    entry.nLength = int32_t(bytes.size());
    entry.bPresent = 1;
    return true;
}

// False covers several outcomes alike: no group text to replace, the name already in place, or a
// new block that is too large or cannot be allocated. The payload is unchanged in each case. The
// name needs an even number of bytes, because FindStringEnd looks for its zero code in two-byte
// steps.
bool SetGroupName(MEMORYENTRY &entry, const std::string &name)
{
    if (entry.nLength == 0 || entry.wGroup == 0)
        return false;
    const PayloadView payload = entry.Payload();
    const PayloadPos group = GetGroupText(payload);
    if (!group)
        return false;
    const PayloadPos groupEnd = FindStringEnd(payload, *group);
    if (!groupEnd)
        return false;
    const size_t oldLen = *groupEnd - *group;
    if (oldLen == name.size() && std::memcmp(name.data(), payload.data() + *group, oldLen) == 0)
        return false;

    const size_t rest = *groupEnd + 2;
    // With an empty group text at offset 4, a 4-byte name turns a payload of 56 bytes into 4 + 4 +
    // 2 + (56 - 6) = 60.
    const size_t size = *group + name.size() + 2 + (payload.size() - rest);
    if (size > size_t{INT32_MAX})
        return false;
    auto block = AllocateBlock(size);
    if (!block)
        return false;
    uint8_t *p = std::copy(payload.begin(), payload.begin() + long(*group), block.get());
    p = std::copy(name.begin(), name.end(), p);
    *p++ = 0;
    *p++ = 0;
    std::copy(payload.begin() + long(rest), payload.end(), p);
    entry.pData = std::move(block);
    entry.nLength = int32_t(size);
    return true;
}

bool BuildAddressEntry(MEMORYENTRY &entry, const std::vector<std::string> &fields)
{
    return BuildFieldEntry(entry, 0x02, fields, kAddressFieldCount);
}

bool BuildNameEntry(MEMORYENTRY &entry, const std::vector<std::string> &fields)
{
    return BuildFieldEntry(entry, 0x03, fields, kNameFieldCount);
}

PayloadPos FindStringEnd(PayloadView payload, size_t pos)
{
    // The steps keep the parity of pos: in 81 00 00 41 the two zeros belong to different units and
    // do not end the string.
    for (size_t i = pos; i + 1 < payload.size(); i += 2) {
        if (payload[i] == 0 && payload[i + 1] == 0)
            return i;
    }
    return std::nullopt;
}

std::string StringAt(PayloadView payload, size_t pos)
{
    if (pos >= payload.size())
        return {};
    const PayloadPos end = FindStringEnd(payload, pos);
    const size_t stop = end ? *end : payload.size();
    return std::string(payload.begin() + long(pos), payload.begin() + long(stop));
}

bool IsEndMark(PayloadView payload, size_t pos)
{
    return pos + 1 < payload.size() && payload[pos] == 0x0D && payload[pos + 1] == 0x0A;
}

PayloadPos GetTitleText(PayloadView payload)
{
    if (payload.size() <= 2)
        return std::nullopt;
    return size_t{2};
}

PayloadPos GetGroupText(PayloadView payload)
{
    const PayloadPos title = GetTitleText(payload);
    if (!title)
        return std::nullopt;
    const PayloadPos end = FindStringEnd(payload, *title);
    // At least one byte must follow the zero code, or the returned offset would lie outside the
    // payload.
    if (!end || *end + 2 >= payload.size())
        return std::nullopt;
    return *end + 2;
}

PayloadPos GetFirstRecord(PayloadView payload)
{
    const PayloadPos group = GetGroupText(payload);
    if (!group)
        return std::nullopt;
    const PayloadPos end = FindStringEnd(payload, *group);
    if (!end || *end + 2 >= payload.size())
        return std::nullopt;
    return *end + 2;
}

PayloadPos RecordSize(PayloadView payload, size_t pos)
{
    if (pos >= payload.size())
        return std::nullopt;
    if (payload[pos] >= 0x80) {
        // A text run: two-byte codes up to the first zero byte, then that byte and one more.
        for (size_t i = pos; i < payload.size(); ++i) {
            if (payload[i] == 0) {
                if (i + 2 > payload.size())
                    return std::nullopt;
                // In 82 A0 82 A2 00 00 the first zero is at distance 4, so the size is 6. The byte
                // after that zero only has to exist; its value is not tested.
                return i - pos + 2;
            }
        }
        return std::nullopt;
    }
    return ControlRecordSize(payload, pos);
}

PayloadPos GetNextRecord(PayloadView payload, size_t record)
{
    // The end mark has to be caught here: 0x0D is below 0x80, so RecordSize would measure it as a
    // control record.
    if (record + 1 >= payload.size() || IsEndMark(payload, record))
        return std::nullopt;
    const PayloadPos size = RecordSize(payload, record);
    if (!size)
        return std::nullopt;
    // RecordSize gives at least 3, so a loop over the records moves forward with each step and
    // comes to an end.
    const size_t next = record + *size;
    if (next >= payload.size())
        return std::nullopt;
    return next;
}

PayloadPos FindRecordItem(PayloadView payload, size_t record, uint8_t tag)
{
    if (record >= payload.size() || payload[record] >= 0x80 || IsEndMark(payload, record))
        return std::nullopt;
    const size_t avail = payload.size() - record;
    size_t i = 2;
    for (;;) {
        const size_t e = (i + 1) & ~size_t{1};
        if (e + 1 >= avail || (payload[record + e] == 0 && payload[record + e + 1] == 0))
            return std::nullopt;
        if (i + 1 >= avail)
            return std::nullopt;
        const size_t itemLen = size_t{payload[record + i + 1]} + 2;
        // An item cut off by the payload's end is not returned even if its tag matches, so the
        // length byte and data of a found item lie inside the payload.
        if (i + itemLen > avail)
            return std::nullopt;
        // The first match wins. The offset is that of the tag; the length byte follows and the
        // data starts 2 further on. In an entry from BuildFieldEntry, tag 0x80 of the record at 6
        // is found at 8 and the field index lies at 10.
        if (payload[record + i] == tag)
            return record + i;
        i += itemLen;
    }
}

PayloadPos GetFirstFieldRecord(PayloadView payload)
{
    PayloadPos record = GetFirstRecord(payload);
    // Text runs and records of other types are stepped over; a damaged record ends the walk with
    // none.
    while (record && !IsEndMark(payload, *record)) {
        if (payload[*record] == kFieldRecordType)
            return record;
        record = GetNextRecord(payload, *record);
    }
    return std::nullopt;
}

} // namespace nubo
