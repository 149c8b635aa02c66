/*
 * Checks how file and glyph entries are rewritten for the VX420: out-of-range items in control
 * records are reset, and two of the glyph blocks are dropped. Rec and FilePayload build the bytes,
 * EntryOf and PayloadOf move them in and out of a MEMORYENTRY, and ConvertFile wraps one
 * conversion in these steps. The rule tests call the rule functions on a single record instead. A
 * returned false has to mean that the bytes are unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "glyph/CGlyph.h"
#include "link/Vx420Conversion.h"
#include "model/MemoryImage.h"

namespace nubo {
namespace {

using Record = std::vector<uint8_t>;

// One item of a control record. Rec writes the tag, a one-byte length and the value, so a value
// can hold at most 255 bytes.
struct ItemDef {
    uint8_t tag;
    Bytes value;
};

// A control record: type, second byte, the items, zero padding, the 0x0000 unit.
Record Rec(uint8_t type, const std::vector<ItemDef> &items)
{
    Record r = {type, 0x00};
    for (const ItemDef &item : items) {
        r.push_back(item.tag);
        r.push_back(uint8_t(item.value.size()));
        r.insert(r.end(), item.value.begin(), item.value.end());
    }
    // The items can end on an odd byte. Tag 0 with the value 9 in a type-0 record gives 00 00 00
    // 01 09, five bytes, so one zero is added before the closing unit and the record comes to
    // eight.
    if (r.size() % 2)
        r.push_back(0);
    r.push_back(0);
    r.push_back(0);
    return r;
}

// A file data payload: head, empty title and group, the records, the end mark.
Bytes FilePayload(const std::vector<Bytes> &records)
{
    Bytes p = {0x01, 0x01, 0x00, 0x00, 0x00, 0x00};
    for (const Bytes &r : records)
        p.insert(p.end(), r.begin(), r.end());
    p.push_back(0x0D);
    p.push_back(0x0A);
    return p;
}

MEMORYENTRY EntryOf(const Bytes &payload)
{
    MEMORYENTRY entry;
    EXPECT_TRUE(SetEntryPayload(entry, payload));
    // A recognisable value outside the payload: ConvertFile checks that it is still 4, so
    // rewriting the payload must not reset the group.
    entry.wGroup = 4;
    return entry;
}

Bytes PayloadOf(const MEMORYENTRY &entry)
{
    const PayloadView p = entry.Payload();
    return Bytes(p.begin(), p.end());
}

// Converts a file payload; returns whether it changed and the bytes afterwards.
std::pair<bool, Bytes> ConvertFile(const Bytes &payload)
{
    MEMORYENTRY entry = EntryOf(payload);
    const bool changed = ConvertFileDataForVX420(entry);
    EXPECT_EQ(entry.wGroup, 4);
    return {changed, PayloadOf(entry)};
}

TEST(Vx420File, OutOfRangeTagZeroIsReset)
{
    const Bytes text = {0x82, 0xA0, 0x41, 0x00, 0x00, 0x00}; // a text run with an odd byte count
    const Bytes before = FilePayload({Rec(0, {{0, {9}}, {1, {3}}}), text});
    const auto [changed, after] = ConvertFile(before);
    EXPECT_TRUE(changed);
    EXPECT_EQ(after, FilePayload({Rec(0, {{0, {2}}, {1, {3}}}), text}));
}

TEST(Vx420File, AnEntryThatBreaksNoRuleStaysAsItIs)
{
    const Bytes before = FilePayload({
        Rec(0, {{0, {2}}, {4, {30}}, {9, {2}}, {10, {10}}}),
        {0x82, 0xA0, 0x00, 0x00},
        Rec(8, {{4, {0x10}}, {8, {4}}, {9, {4}}, {12, {3}}, {13, {4}}, {24, {2}}, {25, {4}}}),
        Rec(2, {{12, {2}}, {13, {0}}, {14, {0x81, 0x99}}, {15, {0x81, 0x99}}}),
        Rec(48, {{12, {1}}, {13, {33}}}),
        Rec(99, {{0, {99}}}),
        Rec(0x30, {}),
    });
    const auto [changed, after] = ConvertFile(before);
    EXPECT_FALSE(changed);
    EXPECT_EQ(after, before);
}

TEST(Vx420File, TypeTwoRecordOutsideTheSymbolTableTakesTheDefaults)
{
    // Of the two codes only 0x8140 in tag 14 is outside the table, yet all four settings are
    // replaced together, the valid 0x8199 in tag 15 included. Tag 3 does not belong to the set and
    // stays.
    const Bytes before =
        FilePayload({Rec(2, {{3, {1}}, {12, {2}}, {13, {0}}, {14, {0x81, 0x40}}, {15, {0x81, 0x99}}})});
    const auto [changed, after] = ConvertFile(before);
    EXPECT_TRUE(changed);
    EXPECT_EQ(
        after,
        FilePayload({Rec(2, {{3, {1}}, {12, {1}}, {13, {33}}, {14, {0xF1, 0xE0}}, {15, {0xF1, 0xE1}}})}));
}

TEST(Vx420File, TypeFortyEightTakesTheLastTypeTwoSettings)
{
    // The type-48 record receives the type-2 settings as they stand after their own replacement
    // (1, 33, 0xF1E0, 0xF1E1), not as they were read. Tags 14 and 15 are inserted between 13 and
    // 20, so the record grows from 16 to 24 bytes and the entry needs a longer payload.
    const Bytes before = FilePayload({
        Rec(2, {{12, {2}}, {13, {0}}, {14, {0x81, 0x40}}, {15, {0x81, 0x99}}}),
        Rec(48, {{3, {7}}, {12, {5}}, {13, {1}}, {20, {9}}}),
    });
    const auto [changed, after] = ConvertFile(before);
    EXPECT_TRUE(changed);
    const Bytes expected = FilePayload({
        Rec(2, {{12, {1}}, {13, {33}}, {14, {0xF1, 0xE0}}, {15, {0xF1, 0xE1}}}),
        Rec(48, {{3, {7}}, {12, {1}}, {13, {33}}, {14, {0xF1, 0xE0}}, {15, {0xF1, 0xE1}}, {20, {9}}}),
    });
    EXPECT_EQ(after, expected);

    // With no type-2 record before it, an out-of-range type-48 record loses its character settings.
    const auto [alone, result] = ConvertFile(FilePayload({Rec(48, {{3, {7}}, {12, {5}}, {13, {1}}})}));
    EXPECT_TRUE(alone);
    EXPECT_EQ(result, FilePayload({Rec(48, {{3, {7}}})}));
}

TEST(Vx420File, MalformedPayloadsAreLeftAlone)
{
    const Bytes good = FilePayload({Rec(0, {{0, {9}}})});
    // The payload is 6 + 8 + 2 = 16 bytes, so the cuts run from 0 to 13 bytes and each loses at
    // least the last byte of the record.
    for (size_t len = 0; len + 2 < good.size(); ++len) {
        const Bytes cut(good.begin(), good.begin() + long(len));
        MEMORYENTRY entry;
        if (!cut.empty()) {
            ASSERT_TRUE(SetEntryPayload(entry, cut));
        }
        EXPECT_FALSE(ConvertFileDataForVX420(entry)) << len;
        EXPECT_EQ(PayloadOf(entry), cut);
    }
}

TEST(Vx420Rules, TypeZero)
{
    struct Case {
        std::vector<ItemDef> before, after;
    };
    // Tag 0 accepts 6 but not 0 or 7, and falls back to 2. The values allowed in tag 4 are not one
    // range: 111 and 121 become 0 while 112 is kept. Tag 9 changes from 3 to 1 only beside a tag
    // 10 of 10; with 9 there, or without tag 10, it stays.
    const Case cases[] = {
        {{{0, {0}}}, {{0, {2}}}},
        {{{0, {7}}}, {{0, {2}}}},
        {{{0, {6}}}, {{0, {6}}}},
        {{{4, {65}}}, {{4, {0}}}},
        {{{4, {111}}}, {{4, {0}}}},
        {{{4, {112}}}, {{4, {112}}}},
        {{{4, {121}}}, {{4, {0}}}},
        {{{9, {3}}, {10, {10}}}, {{9, {1}}, {10, {10}}}},
        {{{9, {2}}, {10, {10}}}, {{9, {2}}, {10, {10}}}},
        {{{9, {3}}, {10, {9}}}, {{9, {3}}, {10, {9}}}},
        {{{9, {3}}}, {{9, {3}}}},
        {{{0, {}}}, {{0, {}}}}, // an empty value has nothing to change
    };
    for (const Case &c : cases) {
        Record r = Rec(0, c.before);
        const Record expected = Rec(0, c.after);
        // The expected flag comes from comparing the two records, so reporting a change without
        // making one fails, and so does the reverse.
        EXPECT_EQ(ApplyItemRules0(r), expected != Rec(0, c.before));
        EXPECT_EQ(r, expected);
    }
}

TEST(Vx420Rules, TypeEight)
{
    struct Case {
        std::vector<ItemDef> before, after;
    };
    // Tags 8 and 9, 12 and 13, 16 and 17, and 24 and 25 are judged as pairs. When the first value
    // is out of range the second may go with it: 10 and 1 become 0 and 0, but 12 and 6 become 2
    // and 6. Tag 25 depends on tag 24: 3 becomes 1 beside 2 and is kept beside 3.
    const Case cases[] = {
        {{{4, {0x0C}}}, {{4, {0}}}},
        {{{4, {0x18}}}, {{4, {0}}}},
        {{{4, {0x1C}}}, {{4, {0}}}},
        {{{4, {0x10}}}, {{4, {0x10}}}},
        {{{21, {2}}}, {{21, {0}}}},
        {{{8, {12}}, {9, {6}}}, {{8, {2}}, {9, {6}}}},
        {{{8, {10}}, {9, {1}}}, {{8, {0}}, {9, {0}}}},
        {{{8, {4}}, {9, {4}}}, {{8, {4}}, {9, {4}}}},
        {{{8, {4}}, {9, {5}}}, {{8, {4}}, {9, {0}}}},
        {{{8, {0}}, {9, {1}}}, {{8, {0}}, {9, {0}}}},
        {{{8, {3}}, {9, {2}}}, {{8, {3}}, {9, {0}}}},
        {{{9, {7}}}, {{9, {7}}}}, // a pair rule needs its first tag
        {{{12, {5}}, {13, {6}}}, {{12, {1}}, {13, {6}}}},
        {{{12, {4}}, {13, {1}}}, {{12, {0}}, {13, {0}}}},
        {{{12, {3}}, {13, {4}}}, {{12, {3}}, {13, {4}}}},
        {{{12, {3}}, {13, {5}}}, {{12, {3}}, {13, {0}}}},
        {{{16, {8}}, {17, {6}}}, {{16, {2}}, {17, {6}}}},
        {{{16, {7}}, {17, {1}}}, {{16, {0}}, {17, {0}}}},
        {{{16, {6}}, {17, {2}}}, {{16, {6}}, {17, {0}}}},
        {{{24, {2}}, {25, {3}}}, {{24, {2}}, {25, {1}}}},
        {{{24, {3}}, {25, {3}}}, {{24, {3}}, {25, {3}}}},
    };
    for (const Case &c : cases) {
        Record r = Rec(8, c.before);
        const Record expected = Rec(8, c.after);
        EXPECT_EQ(ApplyItemRules8(r), expected != Rec(8, c.before));
        EXPECT_EQ(r, expected);
    }

    // Records of types 16, 32 and 112 follow the same rules inside a file entry.
    for (uint8_t type : {uint8_t(16), uint8_t(32), uint8_t(112)}) {
        const auto [changed, after] = ConvertFile(FilePayload({Rec(type, {{21, {5}}})}));
        EXPECT_TRUE(changed);
        EXPECT_EQ(after, FilePayload({Rec(type, {{21, {0}}})}));
    }
}

TEST(Vx420Rules, CharacterCodes)
{
    struct Case {
        std::vector<ItemDef> before, after;
    };
    const Bytes ok = {0x81, 0x99};
    const Bytes zero = {0, 0};
    // These rules switch the settings off with zeros, where ApplyItemRules2 first fills in
    // defaults. With tag 12 at 1, a tag 13 of 33 passes and 32 clears the settings. With tag 12 at
    // 2, one code outside the symbol table clears the valid one too. Tag 5 is corrected according
    // to tag 4: 0 becomes 5 beside 1, and 5 becomes 1 beside 2.
    const Case cases[] = {
        {{{12, {4}}, {14, ok}, {15, ok}}, {{12, {0}}, {14, zero}, {15, zero}}},
        {{{12, {1}}, {13, {32}}, {14, ok}}, {{12, {0}}, {13, {0}}, {14, zero}}},
        {{{12, {1}}, {13, {33}}, {14, ok}}, {{12, {1}}, {13, {33}}, {14, ok}}},
        {{{12, {3}}, {13, {0}}}, {{12, {0}}, {13, {0}}}},
        {{{12, {2}}, {13, {5}}, {14, {0x81, 0x40}}, {15, ok}},
         {{12, {0}}, {13, {0}}, {14, zero}, {15, zero}}},
        {{{12, {2}}, {13, {5}}, {14, ok}, {15, {0xF2, 0x67}}},
         {{12, {0}}, {13, {0}}, {14, zero}, {15, zero}}},
        // a short code item is cleared within its own length only
        {{{12, {4}}, {14, {0x81}}, {15, ok}}, {{12, {0}}, {14, {0}}, {15, zero}}},
        {{{4, {1}}, {5, {0}}}, {{4, {1}}, {5, {5}}}},
        {{{4, {2}}, {5, {5}}}, {{4, {2}}, {5, {1}}}},
        {{{4, {7}}, {5, {2}}}, {{4, {7}}, {5, {1}}}},
        {{{4, {6}}, {5, {3}}}, {{4, {6}}, {5, {3}}}},
        {{{4, {5}}, {5, {7}}}, {{4, {5}}, {5, {1}}}},
    };
    for (const Case &c : cases) {
        Record r = Rec(2, c.before);
        const Record expected = Rec(2, c.after);
        EXPECT_EQ(ApplyCodeItemRules(r), expected != Rec(2, c.before));
        EXPECT_EQ(r, expected);
    }
}

TEST(Vx420Rules, TypeTwoSizeTestsNeedTagThirteen)
{
    Record r = Rec(2, {{12, {1}}, {14, {0x81, 0x99}}});
    const Record before = r;
    EXPECT_FALSE(ApplyItemRules2(r));
    EXPECT_EQ(r, before);

    // Items too short for the defaults: the replacement cannot write 33 into an empty tag 13, and the
    // code rules then switch the settings off.
    Record shortItems = Rec(2, {{13, {}}, {12, {1}}});
    EXPECT_TRUE(ApplyItemRules2(shortItems));
    EXPECT_EQ(shortItems, Rec(2, {{13, {}}, {12, {0}}}));

    // Longer items keep their length; the bytes past the defaults are zero.
    Record longItems = Rec(2, {{12, {9, 9}}, {13, {0}}, {14, {1, 2, 3}}});
    EXPECT_TRUE(ApplyItemRules2(longItems));
    EXPECT_EQ(longItems, Rec(2, {{12, {1, 0}}, {13, {33}}, {14, {0xF1, 0xE0, 0}}}));
}

TEST(Vx420Symbols, TheTableHoldsItsRanges)
{
    int count = 0;
    // A 16-bit counter would wrap from 0xFFFF to 0 and never end the loop. The full count also
    // catches a symbol gained or lost between the samples below.
    for (unsigned code = 0; code <= 0xFFFF; ++code)
        count += IsPrinterSymbolCode(code) ? 1 : 0;
    EXPECT_EQ(count, 639);
    for (unsigned code : {0x8189u, 0x818Au, 0x81A7u, 0x86EDu, 0xF1E0u, 0xF1E1u, 0xF4FCu, 0xFD40u, 0xFD7Au})
        EXPECT_TRUE(IsPrinterSymbolCode(code)) << std::hex << code;
    // 0x18189 is the valid 0x8189 with a higher bit set, so cutting the argument to 16 bits would
    // wrongly accept it.
    for (unsigned code :
         {0x8188u, 0x818Bu, 0x81A6u, 0xF267u, 0xF26Cu, 0xF27Fu, 0xF35Du, 0xF453u, 0xFD7Bu, 0x18189u})
        EXPECT_FALSE(IsPrinterSymbolCode(code)) << std::hex << code;
}

std::array<CGlyph, kGlyphSizeCount> StandardGlyphs()
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        glyphs[size_t(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyphs[size_t(i)].Clear();
        glyphs[size_t(i)].DrawLine(0, 0, kGlyphSizes[i] - 1, kGlyphSizes[i] / 2, 1);
    }
    return glyphs;
}

TEST(Vx420Glyph, DropsTheThirtyAndThirtySixDotBlocks)
{
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, StandardGlyphs(), "\x82\xA0"));
    const Bytes before = PayloadOf(entry);
    ASSERT_TRUE(ConvertGlyphDataForVX420(entry));
    // A block takes 16 bytes plus its rows, each rounded up to whole bytes. The 30-dot block is 16
    // + 30 * 4 = 136 bytes and the 36-dot block 16 + 36 * 5 = 196, together 332.
    EXPECT_EQ(entry.nLength, 1142 - 332);
    // The mask has one bit for each size in ascending order. 0x6B lacks bits 2 and 4, which are 30
    // and 36 dots.
    EXPECT_EQ(GetGlyphSizeMask(entry), 0x6B);
    for (int n : {16, 24, 32, 40, 48}) {
        CGlyph a;
        CGlyph b;
        ASSERT_TRUE(a.LoadStoredBlock(before, n, n));
        ASSERT_TRUE(b.LoadStoredBlock(entry.Payload(), n, n));
        EXPECT_EQ(a, b) << n;
    }
    EXPECT_FALSE(ConvertGlyphDataForVX420(entry)) << "a converted entry needs nothing more";
}

TEST(Vx420Glyph, KnownSizesOnlyStayAsTheyAre)
{
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, StandardGlyphs(), ""));
    // Keep the 16 and 48 blocks only: head (6) + 16-block (48) + … + 48-block (304) + end mark.
    const Bytes full = PayloadOf(entry);
    Bytes only(full.begin(), full.begin() + 6 + 48);
    only.insert(only.end(), full.end() - 2 - 304, full.end());
    MEMORYENTRY small = EntryOf(only);
    EXPECT_EQ(GetGlyphSizeMask(small), 0x41);
    EXPECT_FALSE(ConvertGlyphDataForVX420(small));
    EXPECT_EQ(PayloadOf(small), only);

    MEMORYENTRY none;
    EXPECT_FALSE(ConvertGlyphDataForVX420(none));
    EXPECT_EQ(none.nLength, 0);
}

// Every walk of both conversions stays inside the entry (run under the sanitizers).
TEST(Vx420Garbage, ConversionsSurviveAnyBytes)
{
    MEMORYENTRY glyph;
    ASSERT_TRUE(BuildGlyphEntry(glyph, StandardGlyphs(), "\x82\xA0"));
    const Bytes goodGlyph = PayloadOf(glyph);
    const Bytes goodFile = FilePayload({
        Rec(0, {{0, {9}}, {4, {70}}}),
        {0x82, 0xA0, 0x00, 0x00},
        Rec(2, {{12, {2}}, {13, {0}}, {14, {0x81, 0x40}}, {15, {0x81, 0x99}}}),
        Rec(48, {{12, {5}}, {13, {1}}}),
        Rec(8, {{8, {12}}, {9, {6}}, {21, {3}}}),
    });

    std::mt19937 rng(7);
    auto run = [](const Bytes &bytes) {
        MEMORYENTRY a;
        MEMORYENTRY b;
        if (!bytes.empty()) {
            ASSERT_TRUE(SetEntryPayload(a, bytes));
            ASSERT_TRUE(SetEntryPayload(b, bytes));
        }
        // On arbitrary bytes only a refusal has a known result: the payload must be untouched.
        if (!ConvertFileDataForVX420(a)) {
            ASSERT_EQ(PayloadOf(a), bytes);
        }
        if (!ConvertGlyphDataForVX420(b)) {
            ASSERT_EQ(PayloadOf(b), bytes);
        }
    };
    for (const Bytes &good : {goodGlyph, goodFile}) {
        // Lengths 0 to 80 are tried one by one and longer ones in steps of 41, so the 64-byte file
        // payload is cut at each place while the 1142-byte glyph payload is sampled.
        for (size_t len = 0; len <= good.size(); len += (len < 80 ? 1 : 41))
            run(Bytes(good.begin(), good.begin() + long(len)));
        for (int round = 0; round < 1500; ++round) {
            Bytes bytes = good;
            const int flips = 1 + int(rng() % 6);
            for (int i = 0; i < flips; ++i)
                bytes[rng() % bytes.size()] = uint8_t(rng() % 3 == 0 ? 0 : rng());
            bytes.resize(rng() % (bytes.size() + 1));
            run(bytes);
        }
    }
    for (int round = 0; round < 1500; ++round) {
        Bytes bytes(rng() % 48);
        for (auto &b : bytes)
            b = uint8_t(rng() % 3 == 0 ? 0 : rng());
        run(bytes);
    }
}

} // namespace
} // namespace nubo
