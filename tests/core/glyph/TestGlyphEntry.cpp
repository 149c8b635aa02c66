/*
 * Checks how seven glyphs of the standard sizes and an optional reading are packed into a memory
 * entry, and how single blocks are found and loaded again. Some tests build entries with
 * BuildGlyphEntry and compare exact bytes; others assemble payloads by hand from Block and
 * GlyphPayload to get layouts the builder does not produce. The last test feeds damaged and random
 * bytes to the same search, load and size mask functions, and checks that reported positions stay
 * within the payload.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/CGlyph.h"
#include "model/MemoryImage.h"

namespace nubo {
namespace {

using test::Blank;
using test::Pattern;
using test::Rows;

// Gives each size its own pattern by adding the index to the seed, so a block stored under the
// wrong size would show up in a comparison.
std::array<CGlyph, kGlyphSizeCount> StandardGlyphs(uint32_t seed)
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i)
        glyphs[size_t(i)] = Pattern(kGlyphSizes[i], kGlyphSizes[i], seed + uint32_t(i));
    return glyphs;
}

std::array<CGlyph, kGlyphSizeCount> BlankGlyphs()
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i)
        glyphs[size_t(i)] = Blank(kGlyphSizes[i], kGlyphSizes[i]);
    return glyphs;
}

Bytes PayloadOf(const MEMORYENTRY &entry)
{
    const PayloadView p = entry.Payload();
    return Bytes(p.begin(), p.end());
}

// A stored block with the given items and d bytes of rows filled with fill.
Bytes Block(int w, int h, int d, uint8_t fill = 0)
{
    // The 14-byte head holds the width at byte 4, the height at byte 7 and the row byte count at
    // bytes 10 and 11, high byte first: 288 is stored as 1, 32.
    Bytes b = {0, 0, 0, 1, uint8_t(w), 1, 1, uint8_t(h), 2, 2, uint8_t(d >> 8), uint8_t(d), 0, 0};
    b.insert(b.end(), size_t(d), fill);
    // An odd row count gets one byte of padding, which keeps the block's length even; the two zero
    // bytes after it close the block. A 16-dot block is thus 14 + 32 + 2 = 48 bytes.
    if (d % 2)
        b.push_back(0);
    b.push_back(0);
    b.push_back(0);
    return b;
}

// A glyph entry payload: head, reading, the four zero bytes, the blocks, the end mark.
Bytes GlyphPayload(const std::string &reading, const std::vector<Bytes> &blocks, bool endMark = true)
{
    Bytes p;
    p.reserve(reading.size() + 1200);
    p.push_back(0x10);
    p.push_back(0x01);
    for (char c : reading)
        p.push_back(uint8_t(c));
    p.insert(p.end(), 4, 0);
    for (const Bytes &b : blocks)
        p.insert(p.end(), b.begin(), b.end());
    // Leaving the end mark off lets a test cut the payload right inside the last block.
    if (endMark) {
        p.push_back(0x0D);
        p.push_back(0x0A);
    }
    return p;
}

MEMORYENTRY EntryOf(const Bytes &payload)
{
    MEMORYENTRY entry;
    EXPECT_TRUE(SetEntryPayload(entry, payload));
    return entry;
}

TEST(GlyphEntry, EmptyReadingGivesTheBaseLayout)
{
    MEMORYENTRY entry;
    entry.wGroup = 3;
    auto glyphs = BlankGlyphs();
    glyphs[2].FillBox(0, 0, 29, 29); // the 30-dot glyph all set
    ASSERT_TRUE(BuildGlyphEntry(entry, glyphs, ""));
    EXPECT_EQ(entry.bPresent, 1);
    EXPECT_EQ(entry.wGroup, 3);
    // Head and zero bytes take 6, the seven blocks 48 + 88 + 136 + 144 + 196 + 216 + 304 = 1132,
    // and the end mark 2.
    ASSERT_EQ(entry.nLength, 1140);
    const Bytes p = PayloadOf(entry);
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 6), (Bytes{0x10, 0x01, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(p.end() - 2, p.end()), (Bytes{0x0D, 0x0A}));
    // The position returned is that of the rows, past the 14-byte block head, not of the block
    // itself.
    EXPECT_EQ(FindStoredBlock(p, 16, 16), PayloadPos{6 + 14});

    // The 30-dot block: D = 120, rows of 4 bytes whose last two bits are 0.
    const PayloadPos data = FindStoredBlock(p, 30, 30);
    ASSERT_TRUE(data);
    EXPECT_EQ(Bytes(p.begin() + long(*data) - 14, p.begin() + long(*data)),
              (Bytes{0, 0, 0, 1, 30, 1, 1, 30, 2, 2, 0, 120, 0, 0}));
    for (size_t r = 0; r < 30; ++r) {
        const size_t row = *data + r * 4;
        // 30 dots fill 3 whole bytes and 6 bits of the fourth, so the last byte of a full row is
        // 0xFC.
        EXPECT_EQ(Bytes(p.begin() + long(row), p.begin() + long(row + 4)), (Bytes{0xFF, 0xFF, 0xFF, 0xFC}));
    }
    EXPECT_EQ(Bytes(p.begin() + long(*data) + 120, p.begin() + long(*data) + 122), (Bytes{0, 0}));
}

TEST(GlyphEntry, ReadingComesAfterTheHead)
{
    MEMORYENTRY entry;
    const std::string reading = "\x82\xA0\x82\xA2"; // two hiragana
    ASSERT_TRUE(BuildGlyphEntry(entry, BlankGlyphs(), reading));
    // The four reading bytes lengthen the payload from 1140 to 1144; nothing else grows.
    ASSERT_EQ(entry.nLength, 1144);
    const Bytes p = PayloadOf(entry);
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 10), (Bytes{0x10, 0x01, 0x82, 0xA0, 0x82, 0xA2, 0, 0, 0, 0}));
    EXPECT_EQ(GetGlyphSizeMask(entry), kAllGlyphSizesMask);
}

TEST(GlyphEntry, StoredRowsHoldTheGlyphTurnedClockwise)
{
    auto glyphs = BlankGlyphs();
    // A single corner dot shows the direction of the turn: clockwise, the top left goes to the top
    // right, the last bit of the first row. That is byte 1 for 16 dots and byte 5 for 48.
    glyphs[0].SetDot(0, 0);
    glyphs[6].SetDot(0, 0);
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, glyphs, ""));
    const Bytes p = PayloadOf(entry);

    const size_t d16 = *FindStoredBlock(p, 16, 16);
    for (size_t r = 0; r < 16; ++r) {
        const Bytes expected = r == 0 ? Bytes{0x00, 0x01} : Bytes{0x00, 0x00};
        EXPECT_EQ(Bytes(p.begin() + long(d16 + 2 * r), p.begin() + long(d16 + 2 * r + 2)), expected) << r;
    }
    const size_t d48 = *FindStoredBlock(p, 48, 48);
    EXPECT_EQ(p[d48 + 5], 0x01);
    for (size_t i = 0; i < 288; ++i) {
        if (i != 5) {
            EXPECT_EQ(p[d48 + i], 0) << i;
        }
    }
}

TEST(GlyphEntry, EveryStandardSizeReadsBackAsWritten)
{
    const auto glyphs = StandardGlyphs(11);
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, glyphs, "\x82\xA9"));
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        // Starts from the largest size, so that loading a smaller one must also change the width
        // and clear what was there.
        CGlyph read = Blank(48, 48);
        read.SetDot(0, 0); // stale dots in the store must not survive the load
        ASSERT_TRUE(read.LoadStoredBlock(entry.Payload(), kGlyphSizes[i], kGlyphSizes[i]));
        EXPECT_EQ(read.Width(), kGlyphSizes[i]);
        EXPECT_EQ(Rows(read), Rows(glyphs[size_t(i)])) << "size " << kGlyphSizes[i];
    }
}

TEST(GlyphEntry, SizeMaskCountsSquareStandardBlocksOnly)
{
    const Bytes p =
        GlyphPayload("", {Block(16, 16, 32), Block(24, 24, 72), Block(24, 16, 48), Block(48, 48, 288)});
    // Bits 0, 1 and 6 stand for 16, 24 and 48 dots: 1 + 2 + 64 = 0x43. The 24 × 16 block adds
    // nothing to the mask, although a search for exactly that size finds it.
    EXPECT_EQ(GetGlyphSizeMask(EntryOf(p)), 0x43);
    EXPECT_EQ(GetGlyphSizeMask(EntryOf(GlyphPayload("", {}))), 0);
    EXPECT_EQ(GetGlyphSizeMask(MEMORYENTRY{}), 0);
    EXPECT_FALSE(FindStoredBlock(p, 30, 30));
    // The 16-dot block takes 48 bytes and the 24-dot block 88, so the rows of the third block
    // start at 6 + 48 + 88 + 14 = 156.
    EXPECT_EQ(FindStoredBlock(p, 24, 16), PayloadPos{6 + 48 + 88 + 14});
}

TEST(GlyphEntry, BlocksThatCannotBeLoadedCountAsMissing)
{
    // Too large for the store, though its rows are all there.
    const Bytes big = GlyphPayload("", {Block(64, 64, 512, 0xFF)});
    CGlyph glyph = Blank(16, 16);
    EXPECT_FALSE(FindStoredBlock(big, 64, 64));
    EXPECT_FALSE(glyph.LoadStoredBlock(big, 64, 64));
    // Passing the payload directly gives more than the 512 bytes needed, so the refusal here rests
    // on the size alone.
    EXPECT_FALSE(glyph.LoadStoredRows(64, 64, PayloadView(big)));
    EXPECT_TRUE(glyph.IsBlank());
    EXPECT_EQ(glyph.Width(), 16);

    // A 48-dot block cut short: missing for loading and for the size mask.
    Bytes cut = GlyphPayload("", {Block(16, 16, 32), Block(48, 48, 288)}, false);
    // Removes the block's two closing zeros and 98 of its 288 row bytes. The head still promises
    // 288, so the search must compare that with what is left.
    cut.resize(cut.size() - 100);
    EXPECT_FALSE(FindStoredBlock(cut, 48, 48));
    EXPECT_TRUE(FindStoredBlock(cut, 16, 16));
    EXPECT_EQ(GetGlyphSizeMask(EntryOf(cut)), 0x01);

    // No source leaves the glyph as it was.
    glyph.SetDot(3, 3);
    EXPECT_FALSE(glyph.LoadStoredRows(16, 16, std::nullopt));
    EXPECT_TRUE(glyph.GetDot(3, 3));
}

TEST(GlyphEntry, BadInputLeavesTheEntryAsItWas)
{
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, StandardGlyphs(3), "\x82\xA0"));
    const Bytes before = PayloadOf(entry);

    EXPECT_FALSE(BuildGlyphEntry(entry, StandardGlyphs(4), "\x82")) << "odd reading";
    // The explicit length keeps the zero byte in the string. Without it the text would end at the
    // zero, and this would be one more odd reading.
    EXPECT_FALSE(BuildGlyphEntry(entry, StandardGlyphs(4), std::string("\x82\x00", 2))) << "zero byte";
    auto wrong = StandardGlyphs(4);
    // Index 3 belongs to another standard size, as 30 dots is index 2. The glyph is valid in
    // itself but in the wrong place.
    wrong[3] = Blank(30, 30);
    EXPECT_FALSE(BuildGlyphEntry(entry, wrong, "")) << "glyph of the wrong size";
    // The refused calls used glyphs from a different seed, so even a partly written entry would
    // differ from the earlier payload.
    EXPECT_EQ(PayloadOf(entry), before);
}

// Every walk over glyph data stays inside the payload, whatever the bytes (run under the sanitizers).
TEST(GlyphEntry, GarbageNeverLeadsAWalkOutside)
{
    MEMORYENTRY valid;
    ASSERT_TRUE(BuildGlyphEntry(valid, StandardGlyphs(5), "\x82\xA0"));
    const Bytes good = PayloadOf(valid);

    // The fixed seed repeats the same byte sequences on each run, so a failure can be reproduced.
    std::mt19937 rng(20240611);
    auto probe = [](const Bytes &bytes) {
        MEMORYENTRY entry;
        // Empty input is tested on a default entry instead of going through SetEntryPayload.
        if (!bytes.empty()) {
            ASSERT_TRUE(SetEntryPayload(entry, bytes));
        }
        const PayloadView p = entry.Payload();
        // Mixes standard sizes with zero, sizes that do not fill whole bytes and sizes larger than
        // the 48-dot store.
        for (int n : {0, 1, 8, 16, 24, 30, 32, 36, 40, 48, 49, 64, 255}) {
            const PayloadPos pos = FindStoredBlock(p, n, n);
            if (pos) {
                // All n rows of (n + 7) / 8 bytes must lie within the payload: for n = 30 that is
                // 30 · 4 = 120 bytes from the position found.
                ASSERT_LE(*pos + size_t(n) * size_t((n + 7) / 8), p.size());
            }
            CGlyph glyph;
            // The result does not matter here; the load only has to stay within the payload.
            glyph.LoadStoredBlock(p, n, n);
        }
        const int mask = GetGlyphSizeMask(entry);
        ASSERT_EQ(mask & ~kAllGlyphSizesMask, 0);
    };

    // Tries each length up to 64, where the head, the reading and the first block begin, then goes
    // on in steps of 37 to save time.
    for (size_t len = 0; len <= good.size(); len += (len < 64 ? 1 : 37))
        probe(Bytes(good.begin(), good.begin() + long(len)));
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes = good;
        const int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[rng() % bytes.size()] = uint8_t(rng());
        // Cuts the changed bytes at a random length from 0 to the full size, so wrong values and
        // missing data occur together.
        bytes.resize(rng() % (bytes.size() + 1));
        probe(bytes);
    }
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(rng() % 64);
        for (auto &b : bytes)
            b = uint8_t(rng() % 4 == 0 ? 0 : rng()); // plenty of zero units
        probe(bytes);
    }
}

} // namespace
} // namespace nubo
