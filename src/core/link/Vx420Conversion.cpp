/*
 * Rewrites memory entries so that their settings and glyphs stay within what one printer model
 * takes. ConvertFileDataForVX420 walks the payload once, copies text runs as they are and passes
 * each control record to the item rules for its type byte; the last corrected type 2 record is
 * kept because type 48 records borrow from it. ConvertGlyphDataForVX420 copies only the glyph
 * blocks of listed sizes. Both build a separate buffer and hand it to SetEntryPayload at the end,
 * so a walk that fails leaves the entry as it was. False means either failure or nothing to
 * change.
 */
#include "Vx420Conversion.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>

#include "glyph/GlyphBlockWalker.h"

namespace nubo {

namespace {

using Record = std::vector<uint8_t>;

size_t RoundEven(size_t n)
{
    return (n + 1) & ~size_t{1};
}

// One item of a control record: the offset of its tag byte and its value length.
struct Item {
    // The length byte sits at pos + 1 and the value starts at pos + 2, so an item takes length + 2
    // bytes.
    size_t pos;
    size_t length;
    uint8_t Tag(const Record &r) const { return r[pos]; }
};

// The items of a record, from offset 2 until a 0x0000 unit at the next even offset; the walk stops
// at the record's end.
std::vector<Item> Items(const Record &r)
{
    std::vector<Item> items;
    size_t i = 2;
    for (;;) {
        // Items may end at an odd offset, but the closing unit lies at an even one. In 02 00 0C 01
        // 03 00 00 00 the only item ends at 5, the byte there is padding, and the unit is found at
        // 6.
        const size_t unit = RoundEven(i);
        if (unit + 1 >= r.size() || (r[unit] == 0 && r[unit + 1] == 0))
            return items;
        if (i + 1 >= r.size())
            return items;
        const size_t length = r[i + 1];
        // An item whose length runs past the record is left out, so every listed item can be read
        // and copied whole.
        if (i + 2 + length > r.size())
            return items;
        items.push_back({i, length});
        i += 2 + length;
    }
}

// Access to the items of one record by tag. A value byte past an item's length reads as 0 and is
// never written, so a short item cannot spill into the next one.
class ItemSet {
public:
    // The offsets are worked out once. They stay right because the setters change value bytes
    // only, never tags or lengths; the record must not be resized or replaced while the set is in
    // use.
    explicit ItemSet(Record &record) : m_r(record), m_items(Items(record)) {}

    bool Has(uint8_t tag) const { return Find(tag).has_value(); }
    // The first value byte (0 when the tag is missing).
    int Value(uint8_t tag) const { return Byte(tag, 0); }
    // The first two value bytes, big-endian.
    unsigned Code(uint8_t tag) const { return unsigned(Byte(tag, 0) << 8 | Byte(tag, 1)); }

    // Sets the first value byte; true when that changed it.
    bool Set(uint8_t tag, uint8_t value) { return SetByte(tag, 0, value); }
    // Sets the first two value bytes to 0.
    bool ClearCode(uint8_t tag)
    {
        // Both writes are made before the results are joined; inside the || itself, a change of
        // the first byte would skip the second.
        const bool a = SetByte(tag, 0, 0);
        const bool b = SetByte(tag, 1, 0);
        return a || b;
    }

private:
    std::optional<Item> Find(uint8_t tag) const
    {
        // When a tag occurs twice, only its first item is read or changed.
        for (const Item &item : m_items) {
            if (item.Tag(m_r) == tag)
                return item;
        }
        return std::nullopt;
    }
    int Byte(uint8_t tag, size_t index) const
    {
        const std::optional<Item> item = Find(tag);
        if (!item || index >= item->length)
            return 0;
        return m_r[item->pos + 2 + index];
    }
    bool SetByte(uint8_t tag, size_t index, uint8_t value)
    {
        const std::optional<Item> item = Find(tag);
        if (!item || index >= item->length)
            return false;
        uint8_t &byte = m_r[item->pos + 2 + index];
        // Writing the value already there is no change. The callers add these results up to decide
        // whether the entry is rewritten at all.
        if (byte == value)
            return false;
        byte = value;
        return true;
    }

    Record &m_r;
    std::vector<Item> m_items;
};

// Ends a record body: zero padding to an even length, then the 0x0000 unit.
void FinishRecord(Record &r)
{
    // A body of 5 bytes becomes 8: one byte of padding and two for the unit. A body of 6 also
    // becomes 8.
    if (r.size() % 2 != 0)
        r.push_back(0);
    r.push_back(0);
    r.push_back(0);
}

bool IsCodeTag(uint8_t tag)
{
    return tag >= 12 && tag <= 15;
}

// Whether the character settings of tags 12 to 15 lie outside what the model prints.
bool CodeSettingsOutOfRange(const ItemSet &items)
{
    // Tag 12 selects which other tags matter: 1 needs tag 13 in 33 to 118, 3 needs it in 1 to 10,
    // and 2 needs listed symbol codes in tags 14 and 15. With 0, or without tag 12, nothing is out
    // of range.
    if (!items.Has(12))
        return false;
    const int t12 = items.Value(12);
    const int t13 = items.Value(13);
    if (t12 > 3)
        return true;
    // Like the code rules, the size test needs tag 13 itself.
    if (t12 == 1 && items.Has(13) && (t13 <= 32 || t13 > 118))
        return true;
    if (t12 == 3 && items.Has(13) && (t13 == 0 || t13 > 10))
        return true;
    if (t12 == 2) {
        for (uint8_t tag : {uint8_t(14), uint8_t(15)}) {
            if (items.Has(tag) && !IsPrinterSymbolCode(items.Code(tag)))
                return true;
        }
    }
    return false;
}

// The value that tag 9 (or 17) may have next to the value of tag 8 (or 16).
bool SecondFits(int first, int second)
{
    switch (first) {
    case 0:
        return second == 0;
    case 2:
        return second <= 1 || second == 6;
    case 4:
        return second <= 1 || second == 4;
    default:
        return second <= 1;
    }
}

bool ApplyPairRule(ItemSet &items, uint8_t first, uint8_t second, int replaced, int limit)
{
    if (!items.Has(first))
        return false;
    // The replaced value is tested before the limit, which it exceeds. With 12 and limit 8, a
    // first value of 12 becomes 2 and its second value may stay, while 9 sets both to 0.
    bool changed = false;
    if (items.Value(first) == replaced) {
        changed |= items.Set(first, 2);
    } else if (items.Value(first) > limit) {
        changed |= items.Set(first, 0);
        changed |= items.Set(second, 0);
    }
    // Reads the first value again, since it may just have changed: a pair 12, 6 ends as 2, 6, but
    // 12, 4 ends as 2, 0.
    if (items.Has(second) && !SecondFits(items.Value(first), items.Value(second)))
        changed |= items.Set(second, 0);
    return changed;
}

// A control record copied from the payload: type byte, second byte and items, then zero padding and
// the 0x0000 unit. size is set to the bytes the record covered in the payload.
std::optional<Record> ReadControlRecord(PayloadView payload, size_t pos, size_t &size)
{
    // pos must not lie past the payload's end, or this difference wraps.
    const size_t avail = payload.size() - pos;
    const uint8_t *p = payload.data() + pos;
    size_t i = 2;
    for (;;) {
        const size_t unit = RoundEven(i);
        if (unit + 1 >= avail)
            return std::nullopt;
        if (p[unit] == 0 && p[unit + 1] == 0) {
            // Only the bytes up to the last item are copied and the ending is written anew. The
            // record therefore keeps its length, but a nonzero padding byte becomes 0, which does
            // not count as a change.
            Record r(p, p + std::min(i, avail));
            FinishRecord(r);
            size = unit + 2;
            return r;
        }
        if (i + 1 >= avail)
            return std::nullopt;
        // A length that runs past the payload needs no test here, because the next pass finds the
        // closing unit out of reach and gives up.
        i += 2 + size_t{p[i + 1]};
    }
}

// Bytes a text run covers: up to its first zero byte, rounded up to an even count, plus two.
std::optional<size_t> TextRunSize(PayloadView payload, size_t pos)
{
    for (size_t i = pos; i < payload.size(); ++i) {
        if (payload[i] == 0) {
            // Counted from the start of the run: 4 text bytes cover 6 and 5 text bytes cover 8,
            // the odd one needing a padding byte.
            const size_t size = RoundEven(i - pos) + 2;
            if (size > payload.size() - pos)
                return std::nullopt;
            return size;
        }
    }
    return std::nullopt;
}

struct SymbolRange {
    unsigned first;
    unsigned last;
};

// Both ends of a range belong to it, and a single code has equal ends. The gaps count: 0xF266 and
// 0xF268 are listed, 0xF267 is not.
constexpr std::array<SymbolRange, 20> kSymbolRanges = {{
    {0x8189, 0x818A}, {0x8199, 0x81A5}, {0x81A7, 0x81A7}, {0x81F2, 0x81F4}, {0x86CA, 0x86CB},
    {0x86ED, 0x86ED}, {0xECAC, 0xECAD}, {0xF1E0, 0xF1E1}, {0xF240, 0xF266}, {0xF268, 0xF26B},
    {0xF26D, 0xF27E}, {0xF280, 0xF2FC}, {0xF340, 0xF35C}, {0xF362, 0xF37E}, {0xF380, 0xF38D},
    {0xF390, 0xF3FC}, {0xF440, 0xF452}, {0xF454, 0xF47E}, {0xF480, 0xF4FC}, {0xFD40, 0xFD7A},
}};

struct GlyphSize {
    int width;
    int height;
    int dataBytes;
};

// The byte count is width times height divided by 8, so 24 by 24 gives 72.
constexpr std::array<GlyphSize, 5> kVx420GlyphSizes = {
    {{16, 16, 32}, {24, 24, 72}, {32, 32, 128}, {40, 40, 200}, {48, 48, 288}}};

} // namespace

bool IsPrinterSymbolCode(unsigned code)
{
    return std::any_of(kSymbolRanges.begin(), kSymbolRanges.end(),
                       [code](const SymbolRange &r) { return code >= r.first && code <= r.last; });
}

bool ApplyItemRules0(Record &record)
{
    ItemSet items(record);
    bool changed = false;
    // Tag 0 may hold 1 to 6; anything else becomes 2.
    if (items.Has(0) && (items.Value(0) == 0 || items.Value(0) > 6))
        changed |= items.Set(0, 2);
    if (items.Has(4)) {
        const int v = items.Value(4);
        // Values 0 to 64 and 112 to 120 stay.
        if ((v >= 65 && v <= 111) || v > 120)
            changed |= items.Set(4, 0);
    }
    if (items.Has(9) && items.Has(10) && items.Value(10) == 10 && items.Value(9) != 1 && items.Value(9) != 2)
        changed |= items.Set(9, 1);
    return changed;
}

bool ApplyItemRules8(Record &record)
{
    ItemSet items(record);
    bool changed = false;
    if (items.Has(4)) {
        const int v = items.Value(4);
        // Only bits 2 to 4 decide, but the whole byte is cleared. 26 has 24 in these bits and
        // becomes 0; 18 has 16 there and stays.
        const int bits = v & 0x1C;
        if (v != 0 && (bits == 12 || bits == 24 || bits == 28))
            changed |= items.Set(4, 0);
    }
    if (items.Has(21) && items.Value(21) > 1)
        changed |= items.Set(21, 0);
    changed |= ApplyPairRule(items, 8, 9, 12, 8);

    if (items.Has(12)) {
        // 5 is singled out before the general limit: it turns into 1 and leaves tag 13 to the
        // check below, while 4 and anything above 5 clear both tags.
        if (items.Value(12) == 5) {
            changed |= items.Set(12, 1);
        } else if (items.Value(12) > 3) {
            changed |= items.Set(12, 0);
            changed |= items.Set(13, 0);
        }
        if (items.Has(13)) {
            // Tag 12 is read again after its correction. A pair 5, 6 ends as 1, 6, whereas 5, 4
            // ends as 1, 0.
            const int t12 = items.Value(12);
            const int t13 = items.Value(13);
            const bool fits = t12 == 1   ? (t13 <= 1 || t13 == 6)
                              : t12 == 3 ? (t13 <= 1 || t13 == 4)
                                         : t13 <= 1;
            if (!fits)
                changed |= items.Set(13, 0);
        }
    }

    // Here 8 becomes 2, while 7 and values above 8 clear both tags.
    changed |= ApplyPairRule(items, 16, 17, 8, 6);

    if (items.Has(24) && items.Has(25)) {
        const int t24 = items.Value(24);
        const int t25 = items.Value(25);
        if ((t24 == 2 || t24 == 4 || t24 == 6) && t25 != 1 && t25 != 2 && t25 != 4)
            changed |= items.Set(25, 1);
    }
    return changed;
}

bool ApplyCodeItemRules(Record &record)
{
    ItemSet items(record);
    bool changed = false;
    if (items.Has(12)) {
        if (items.Value(12) >= 4) {
            changed |= items.Set(12, 0);
            changed |= items.ClearCode(14);
            changed |= items.ClearCode(15);
        }
        if (items.Has(13)) {
            // Read afresh, so a tag 12 just reset to 0 passes this test and the symbol test below.
            const int t12 = items.Value(12);
            const int t13 = items.Value(13);
            if ((t12 == 1 && (t13 < 33 || t13 > 118)) || (t12 == 3 && (t13 == 0 || t13 > 10))) {
                changed |= items.Set(12, 0);
                changed |= items.Set(13, 0);
                changed |= items.ClearCode(14);
                changed |= items.ClearCode(15);
            }
        }
        if (items.Value(12) == 2) {
            if (items.Has(14) && !IsPrinterSymbolCode(items.Code(14))) {
                changed |= items.Set(12, 0);
                changed |= items.ClearCode(14);
                changed |= items.Set(13, 0);
                changed |= items.ClearCode(15);
            }
            // When tag 14 has just failed, the code in tag 15 is already cleared and fails too;
            // the writes then find zeros and change nothing more.
            if (items.Has(15) && !IsPrinterSymbolCode(items.Code(15))) {
                changed |= items.Set(12, 0);
                changed |= items.ClearCode(15);
                changed |= items.Set(13, 0);
                changed |= items.ClearCode(14);
            }
        }
    }
    if (items.Has(4) && items.Has(5)) {
        const int t4 = items.Value(4);
        const int t5 = items.Value(5);
        // Tag 4 sets the upper limit of tag 5. Under 1 the range is 1 to 5 and a misfit becomes 5;
        // under 2 to 7 zero is allowed and a misfit becomes 1. So 1, 0 ends as 1, 5 and 6, 4 ends
        // as 6, 1.
        if (t4 == 1 && (t5 == 0 || t5 > 5))
            changed |= items.Set(5, 5);
        else if (t4 == 2 && t5 > 4)
            changed |= items.Set(5, 1);
        else if ((t4 == 3 && t5 > 4) || (t4 == 4 && t5 > 5) || (t4 == 5 && t5 > 6) || (t4 == 6 && t5 > 3) ||
                 (t4 == 7 && t5 >= 2))
            changed |= items.Set(5, 1);
    }
    return changed;
}

bool ApplyItemRules2(Record &record)
{
    // The default character settings: tag 12 = 1, tag 13 = 33, tag 14 = F1E0, tag 15 = F1E1. Each
    // item keeps its length; bytes past the fixed values are zero.
    static constexpr std::array<std::array<uint8_t, 2>, 4> kDefaults = {
        {{1, 0}, {33, 0}, {0xF1, 0xE0}, {0xF1, 0xE1}}};
    static constexpr std::array<size_t, 4> kDefaultLengths = {1, 1, 2, 2};

    // The type byte and the second byte go over unchanged, and items other than tags 12 to 15 keep
    // their place and content.
    Record replacement(record.begin(), record.begin() + long(std::min<size_t>(2, record.size())));
    for (const Item &item : Items(record)) {
        const uint8_t tag = item.Tag(record);
        const auto begin = record.begin() + long(item.pos);
        if (!IsCodeTag(tag)) {
            replacement.insert(replacement.end(), begin, begin + long(item.length + 2));
            continue;
        }
        replacement.push_back(tag);
        replacement.push_back(uint8_t(item.length));
        const size_t k = size_t(tag - 12);
        // The old length is kept, so the record does not change size: a tag 12 item of length 3
        // becomes 1, 0, 0.
        for (size_t i = 0; i < item.length; ++i)
            replacement.push_back(i < kDefaultLengths[k] ? kDefaults[k][i] : 0);
    }
    FinishRecord(replacement);

    // A replacement that happens to equal the record (items too short to hold the defaults) is no
    // change.
    bool replaced = false;
    // The range test has to run on the record before ApplyCodeItemRules, which would zero the bad
    // settings and leave no reason to put in the defaults. The temporary ItemSet is gone before
    // the record is replaced.
    if (CodeSettingsOutOfRange(ItemSet(record)) && replacement != record) {
        record = std::move(replacement);
        replaced = true;
    }
    // Called in a statement of its own, because behind replaced || it would be skipped after a
    // replacement and tags 4 and 5 would go unchecked.
    const bool changed = ApplyCodeItemRules(record);
    return replaced || changed;
}

bool ApplyItemRules48(Record &record, const Record &lastType2)
{
    // Gathers tags 12 to 15 of the last type 2 record, which the caller passes already corrected.
    // If there was none, the list stays empty and a record out of range simply loses these items.
    Record collected;
    for (const Item &item : Items(lastType2)) {
        if (IsCodeTag(item.Tag(lastType2))) {
            const auto begin = lastType2.begin() + long(item.pos);
            collected.insert(collected.end(), begin, begin + long(item.length + 2));
        }
    }

    Record replacement(record.begin(), record.begin() + long(std::min<size_t>(2, record.size())));
    for (const Item &item : Items(record)) {
        const uint8_t tag = item.Tag(record);
        // The borrowed items go in where tag 12 stood, and the record's own tags 12 to 15 are
        // dropped. A record found out of range always has a tag 12, so the place exists. Unlike in
        // ApplyItemRules2, the record may change length.
        if (tag == 12)
            replacement.insert(replacement.end(), collected.begin(), collected.end());
        if (IsCodeTag(tag))
            continue;
        const auto begin = record.begin() + long(item.pos);
        replacement.insert(replacement.end(), begin, begin + long(item.length + 2));
    }
    FinishRecord(replacement);

    // A replacement that happens to equal the record (items too short to hold the defaults) is no
    // change.
    bool replaced = false;
    if (CodeSettingsOutOfRange(ItemSet(record)) && replacement != record) {
        record = std::move(replacement);
        replaced = true;
    }
    const bool changed = ApplyCodeItemRules(record);
    return replaced || changed;
}

bool ConvertFileDataForVX420(MEMORYENTRY &entry)
{
    const PayloadView payload = entry.Payload();
    const PayloadPos first = GetFirstRecord(payload);
    if (!first)
        return false;

    Bytes out;
    bool changed = false;
    try {
        // Whatever precedes the first record is carried over untouched.
        out.assign(payload.begin(), payload.begin() + long(*first));
        Record lastType2;
        size_t pos = *first;
        while (!IsEndMark(payload, pos)) {
            if (pos + 1 >= payload.size())
                return false; // no end mark: not a payload this conversion can walk
            // A first byte of 0x80 or more marks a text run; lower values are the type byte of a
            // control record.
            if (payload[pos] >= 0x80) {
                const std::optional<size_t> size = TextRunSize(payload, pos);
                if (!size)
                    return false;
                out.insert(out.end(), payload.begin() + long(pos), payload.begin() + long(pos + *size));
                pos += *size;
                continue;
            }
            size_t size = 0;
            std::optional<Record> record = ReadControlRecord(payload, pos, size);
            if (!record)
                return false;
            pos += size;
            switch ((*record)[0]) {
            case 0:
                changed |= ApplyItemRules0(*record);
                break;
            case 2:
                changed |= ApplyItemRules2(*record);
                // Stored after the correction, so that later type 48 records borrow settings
                // already brought into range.
                lastType2 = *record;
                break;
            case 8:
            case 16:
            case 32:
            case 112:
                changed |= ApplyItemRules8(*record);
                break;
            case 48:
                changed |= ApplyItemRules48(*record, lastType2);
                break;
            default:
                break;
            }
            out.insert(out.end(), record->begin(), record->end());
        }
        // The end mark is written anew, and bytes behind the old one are not carried over.
        out.push_back(0x0D);
        out.push_back(0x0A);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Without a rule change the new buffer is dropped, even where padding bytes differ.
    if (!changed)
        return false;
    return SetEntryPayload(entry, out);
}

bool ConvertGlyphDataForVX420(MEMORYENTRY &entry)
{
    const PayloadView payload = entry.Payload();
    const PayloadPos first = FirstStoredBlock(payload);
    if (!first)
        return false;

    Bytes out;
    try {
        out.assign(payload.begin(), payload.begin() + long(*first));
        size_t pos = *first;
        while (!IsEndMark(payload, pos)) {
            const std::optional<StoredBlockHeader> header = ReadStoredBlockHeader(payload, pos);
            if (!header || header->next > payload.size())
                return false;
            // Width, height and byte count must all match one row; a 24 by 24 block with a count
            // other than 72 is left out.
            const bool known =
                std::any_of(kVx420GlyphSizes.begin(), kVx420GlyphSizes.end(), [&](const GlyphSize &s) {
                    return s.width == header->width && s.height == header->height &&
                           s.dataBytes == header->dataBytes;
                });
            if (known)
                out.insert(out.end(), payload.begin() + long(pos), payload.begin() + long(header->next));
            pos = header->next;
        }
        out.push_back(0x0D);
        out.push_back(0x0A);
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Blocks are copied whole or left out, so an equal size means that none was dropped and the
    // entry can stay.
    if (out.size() == payload.size())
        return false;
    return SetEntryPayload(entry, out);
}

} // namespace nubo
