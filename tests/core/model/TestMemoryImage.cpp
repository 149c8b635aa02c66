/*
 * Exercises the in-memory image at three levels: slots in its four tables, whole images, and the
 * bytes inside one entry's payload. Tests build entries from literal bytes with EntryWith, put
 * them into an image with CopyEntry, then copy, take or clear and look at what is left on both
 * sides. The payload tests go from the builders to the walkers: GetFirstRecord supplies an offset
 * and GetNextRecord carries it on until it returns no value. PayloadOf turns a payload into an
 * independent byte vector, so results stay comparable after the entry changes.
 */
#include "model/MemoryImage.h"

#include <gtest/gtest.h>

#include <random>

using namespace nubo;

namespace {

Bytes PayloadOf(const MEMORYENTRY &e)
{
    auto p = e.Payload();
    return Bytes(p.begin(), p.end());
}

// EXPECT_TRUE is used because the ASSERT macros return without a value and cannot stand in a
// function that returns an entry. A refused payload therefore marks the test as failed, yet the
// entry is still returned.
MEMORYENTRY EntryWith(const Bytes &bytes, uint16_t group = 0)
{
    MEMORYENTRY e;
    EXPECT_TRUE(SetEntryPayload(e, bytes));
    e.wGroup = group;
    return e;
}

} // namespace

// For a table of n slots, -1 and n are the nearest invalid indexes and n - 1 is the last valid
// one. The same source entry goes into every table although it starts with 0x02, so CopyEntry does
// not match the payload's first byte against the kind.
TEST(MemoryImage, SlotIndexesOutsideTheTableAreRefused)
{
    MEMORYIMAGE image;
    MEMORYENTRY src = EntryWith({0x02, 0x01, 0, 0, 0, 0, 0x0D, 0x0A});
    const struct {
        DATAKIND kind;
        int capacity;
    } tables[] = {{DATAKIND_FILE, 100}, {DATAKIND_ADDRESS, 100}, {DATAKIND_NAME, 40}, {DATAKIND_GLYPH, 20}};
    for (const auto &t : tables) {
        EXPECT_EQ(SlotCount(t.kind), t.capacity);
        for (int bad : {-1, t.capacity}) {
            EXPECT_FALSE(IsPresent(image, t.kind, bad));
            EXPECT_FALSE(ClearEntry(image, t.kind, bad));
            EXPECT_FALSE(CopyEntry(image, t.kind, bad, src));
        }
        EXPECT_TRUE(CopyEntry(image, t.kind, t.capacity - 1, src));
        EXPECT_TRUE(IsPresent(image, t.kind, t.capacity - 1));
        EXPECT_TRUE(AnyPresent(image, t.kind));
    }
    // An unknown kind is refused like a bad index, and its slot count is 0, which leaves no valid
    // index for it.
    EXPECT_FALSE(IsPresent(image, 4, 0));
    EXPECT_EQ(SlotCount(-1), 0);
}

TEST(MemoryImage, CopiesAreDeepAndKeepAZeroLengthPresentSlot)
{
    MEMORYENTRY src = EntryWith({0x01, 0x01, 0, 0, 0, 0, 0x0D, 0x0A}, 3);
    MEMORYENTRY dst;
    ASSERT_TRUE(CopyEntry(dst, src));
    EXPECT_NE(dst.pData.get(), src.pData.get());
    // Changing the source after the copy shows that dst owns a separate block. With a shared
    // block, dst would read 0x7F here.
    src.pData[0] = 0x7F;
    EXPECT_EQ(dst.pData[0], 0x01);
    EXPECT_EQ(dst.wGroup, 3);

    // Present but without payload is a state of its own. dst still holds eight bytes at this
    // point, so the copy has to drop the old block and length while keeping the present flag.
    MEMORYENTRY hollow;
    hollow.bPresent = 1;
    ASSERT_TRUE(CopyEntry(dst, hollow));
    EXPECT_EQ(dst.bPresent, 1);
    EXPECT_EQ(dst.nLength, 0);
    EXPECT_EQ(dst.pData, nullptr);
}

TEST(MemoryImage, CopyImageTakesAllFourTablesButNotFlagsOrPath)
{
    MEMORYIMAGE src, dst;
    src.bModified = 1;
    src.strPath = "/a/b.zvd";
    // The last slot of each table is filled, so a copy that stops short of a table's end is
    // noticed.
    for (DATAKIND kind : kImageTableOrder)
        ASSERT_TRUE(CopyEntry(src, kind, SlotCount(kind) - 1, EntryWith({KindCode(kind), 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    // This slot is empty in src. It must be gone afterwards, because CopyImage replaces the tables
    // and does not merge into them.
    ASSERT_TRUE(CopyEntry(dst, DATAKIND_FILE, 0, EntryWith({1, 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    ASSERT_TRUE(CopyImage(dst, src));
    EXPECT_FALSE(IsPresent(dst, DATAKIND_FILE, 0));
    for (DATAKIND kind : kImageTableOrder) {
        ASSERT_TRUE(IsPresent(dst, kind, SlotCount(kind) - 1));
        EXPECT_EQ(PayloadOf(*GetEntry(dst, kind, SlotCount(kind) - 1)),
                  PayloadOf(*GetEntry(src, kind, SlotCount(kind) - 1)));
    }
    EXPECT_EQ(dst.bModified, 0);
    EXPECT_TRUE(dst.strPath.empty());
    InitImage(dst);
    for (DATAKIND kind : kImageTableOrder)
        EXPECT_FALSE(AnyPresent(dst, kind));
}

TEST(MemoryImage, TakingMovesContentsAndEveryReplacementGivesANewGeneration)
{
    MEMORYIMAGE pane, loaded;
    ASSERT_TRUE(CopyEntry(pane, DATAKIND_NAME, 3, EntryWith({3, 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    ASSERT_TRUE(CopyEntry(loaded, DATAKIND_ADDRESS, 7, EntryWith({2, 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    loaded.strPath = "/a/b.zvd";
    loaded.bUntitled = 1;
    // The generation is compared only for equality or difference. Code that remembers one can tell
    // whether a table was replaced since, but must not expect a change after an edit of a single
    // slot.
    const uint64_t shown = pane.nGeneration;

    // Edits of single slots keep the generation.
    ASSERT_TRUE(ClearEntry(pane, DATAKIND_NAME, 3));
    ASSERT_TRUE(CopyEntry(pane, DATAKIND_NAME, 3, EntryWith({3, 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    EXPECT_EQ(pane.nGeneration, shown);

    // One table taken: the others stay.
    MEMORYIMAGE read;
    ASSERT_TRUE(CopyEntry(read, DATAKIND_ADDRESS, 1, EntryWith({2, 1, 0, 0, 0, 0, 0x0D, 0x0A})));
    TakeTable(pane, read, DATAKIND_ADDRESS);
    EXPECT_TRUE(IsPresent(pane, DATAKIND_ADDRESS, 1));
    EXPECT_TRUE(IsPresent(pane, DATAKIND_NAME, 3));
    EXPECT_FALSE(AnyPresent(read, DATAKIND_ADDRESS));
    const uint64_t afterRead = pane.nGeneration;
    EXPECT_NE(afterRead, shown);

    // The whole image taken, flags and path with it; the source is left empty.
    const uint8_t *block = GetEntry(loaded, DATAKIND_ADDRESS, 7)->pData.get();
    TakeImage(pane, loaded);
    EXPECT_EQ(GetEntry(pane, DATAKIND_ADDRESS, 7)->pData.get(), block);
    EXPECT_FALSE(AnyPresent(pane, DATAKIND_NAME));
    EXPECT_FALSE(IsPresent(pane, DATAKIND_ADDRESS, 1));
    EXPECT_EQ(pane.strPath, "/a/b.zvd");
    EXPECT_EQ(pane.bUntitled, 1);
    EXPECT_FALSE(AnyPresent(loaded, DATAKIND_ADDRESS));
    EXPECT_TRUE(loaded.strPath.empty());
    EXPECT_NE(pane.nGeneration, afterRead);
    // The emptied source must not share a generation with the image that took its contents, or the
    // two could be mistaken for each other.
    EXPECT_NE(pane.nGeneration, loaded.nGeneration);

    const uint64_t taken = pane.nGeneration;
    ClearImage(pane);
    EXPECT_NE(pane.nGeneration, taken);
}

TEST(MemoryImage, BuildersWriteTheFieldLayoutAndTheBlankRule)
{
    MEMORYENTRY e;
    e.wGroup = 5;
    ASSERT_TRUE(BuildAddressEntry(e, {"\x82\xA0"}));
    EXPECT_EQ(e.wGroup, 5);
    // Six bytes of head, then seven fields, then the two-byte end mark. A field is an 8-byte
    // record followed by its text and two zero bytes: 12 bytes for the one two-byte text and 10
    // for each of the six empty ones, so 6 + 12 + 60 + 2 = 80.
    EXPECT_EQ(e.nLength, 6 + (2 + 10) + 6 * 10 + 2);
    // The field number is the fifth byte of a field record. The first record starts at 6 and has 0
    // at offset 10; the second starts at 18 and has 1 at offset 22.
    const Bytes head = {0x02, 0x01, 0, 0, 0, 0, 0x30, 0, 0x80, 1, 0, 0, 0, 0, 0x82, 0xA0, 0, 0, 0x30, 0, 0x80, 1, 1};
    const Bytes built = PayloadOf(e);
    EXPECT_EQ(Bytes(built.begin(), built.begin() + long(head.size())), head);
    EXPECT_EQ(built.back(), 0x0A);

    // All seven address texts empty: field 1 carries the half-width blank.
    ASSERT_TRUE(BuildAddressEntry(e, {}));
    const Bytes blank = PayloadOf(e);
    // Field 0 is empty and fills bytes 6 to 15, so this range begins with its two closing zeros.
    // The record of field 1 follows at 16 and its text at 24.
    EXPECT_EQ(Bytes(blank.begin() + 14, blank.begin() + 24),
              (Bytes{0x00, 0x00, 0x30, 0, 0x80, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Bytes(blank.begin() + 24, blank.begin() + 26), (Bytes{0xEC, 0xA6}));

    // A name with readings only: the surname becomes the blank.
    ASSERT_TRUE(BuildNameEntry(e, {"", "", "\x82\xA0", "\x82\xA2", "ignored"}));
    const Bytes name = PayloadOf(e);
    EXPECT_EQ(name[0], 0x03);
    EXPECT_EQ(Bytes(name.begin() + 14, name.begin() + 16), (Bytes{0xEC, 0xA6}));
    // Only four name fields are written and the fifth text is dropped. The blank surname and both
    // readings take 12 bytes each and the empty second field takes 10, giving 54 in total.
    EXPECT_EQ(e.nLength, 6 + (2 + 10) + 10 + (2 + 10) + (2 + 10) + 2);
}

TEST(MemoryImage, WalkersFindTitleGroupRecordsAndItems)
{
    // Head, title "あ", group "い", a text run, a control record with two items (odd end, one pad),
    // a field record, the end mark.
    const Bytes p = {0x01, 0x01, 0x82, 0xA0, 0, 0, 0x82, 0xA2, 0, 0,     // 0..9
                     0x82, 0xA4, 0, 0,                                   // 10: text run
                     0x40, 0x00, 0x05, 0x01, 0x07, 0x06, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, // 14: control
                     0x30, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00,     // 26: field record
                     0x0D, 0x0A};
    ASSERT_EQ(GetTitleText(p), 2u);
    ASSERT_EQ(GetGroupText(p), 6u);
    ASSERT_EQ(GetFirstRecord(p), 10u);
    EXPECT_EQ(StringAt(p, 6), "\x82\xA2");
    EXPECT_EQ(GetNextRecord(p, 10), 14u);
    EXPECT_EQ(GetNextRecord(p, 14), 26u);
    EXPECT_EQ(GetNextRecord(p, 26), 34u);
    EXPECT_EQ(GetNextRecord(p, 34), std::nullopt);
    // The items start at 16. Tag 0x05 has length 1, so the next item is at 16 + 2 + 1 = 19. Its
    // two data bytes end at 23, and the three zeros there lead to the next record at 26.
    EXPECT_EQ(FindRecordItem(p, 14, 0x06), 19u);
    EXPECT_EQ(FindRecordItem(p, 14, 0x09), std::nullopt);
    // Offset 10 is a text run. Its first byte equals the tag sought, but text is not searched for
    // items.
    EXPECT_EQ(FindRecordItem(p, 10, 0x82), std::nullopt);
    EXPECT_EQ(GetFirstFieldRecord(p), 26u);

    MEMORYENTRY e = EntryWith(p, 2);
    ASSERT_TRUE(SetGroupName(e, "\x82\xA0\x82\xA0"));
    const Bytes renamed = PayloadOf(e);
    // The group text grows from two bytes to four, so the payload gains two bytes and what began
    // at 10 now begins at 12. Offsets found before the call no longer hold.
    EXPECT_EQ(e.nLength, int32_t(p.size() + 2));
    EXPECT_EQ(StringAt(renamed, *GetGroupText(renamed)), "\x82\xA0\x82\xA0");
    EXPECT_EQ(Bytes(renamed.begin() + 12, renamed.end()), Bytes(p.begin() + 10, p.end()));
    EXPECT_FALSE(SetGroupName(e, "\x82\xA0\x82\xA0")); // unchanged
    e.wGroup = 0;
    EXPECT_FALSE(SetGroupName(e, ""));
    EXPECT_EQ(PayloadOf(e), renamed);
}

TEST(MemoryImage, WalkersStayInsideCutAndGarbagePayloads)
{
    const Bytes good = {0x02, 0x01, 0, 0, 0, 0, 0x30, 0, 0x80, 1, 0, 0, 0, 0, 0x82, 0xA0, 0, 0, 0x0D, 0x0A};
    // Every cut of a valid payload: walkers give offsets inside the cut, or none.
    for (size_t len = 0; len <= good.size(); ++len) {
        const Bytes cut(good.begin(), good.begin() + long(len));
        PayloadPos r = GetFirstRecord(cut);
        int steps = 0;
        // The step limit catches a walker that returns the same offset again, which would
        // otherwise loop forever. The longest cut has 20 bytes, so 100 steps leave ample room.
        while (r) {
            ASSERT_LT(*r, cut.size());
            FindRecordItem(cut, *r, 0x80);
            r = GetNextRecord(cut, *r);
            ASSERT_LT(++steps, 100);
        }
        if (auto f = GetFirstFieldRecord(cut)) {
            EXPECT_LT(*f, cut.size());
        }
    }
    // An item whose length runs past the end, and a text run without its zero byte.
    const Bytes runaway = {0x01, 0x01, 0, 0, 0, 0, 0x40, 0x00, 0x05, 0xF0, 0x01};
    EXPECT_EQ(GetNextRecord(runaway, 6), std::nullopt);
    EXPECT_EQ(FindRecordItem(runaway, 6, 0x05), std::nullopt);
    const Bytes openRun = {0x01, 0x01, 0, 0, 0, 0, 0x82, 0xA0, 0x82};
    EXPECT_EQ(GetNextRecord(openRun, 6), std::nullopt);

    // The fixed seed makes a failing round repeatable. Lengths run from 0 to 63, and about a
    // quarter of the bytes are forced to zero so that texts and records often find an end.
    std::mt19937 rng(42);
    for (int round = 0; round < 2000; ++round) {
        Bytes junk(size_t(rng() % 64));
        for (auto &b : junk)
            b = uint8_t(rng() % 4 == 0 ? 0 : rng());
        MEMORYENTRY e = EntryWith(junk, 1);
        for (PayloadPos r = GetFirstRecord(junk); r; r = GetNextRecord(junk, *r)) {
            ASSERT_LT(*r, junk.size());
            if (auto item = FindRecordItem(junk, *r, uint8_t(rng()))) {
                // Both the tag and the length byte after it have to lie inside the payload,
                // because a caller reads the two together.
                ASSERT_LT(*item + 1, junk.size());
            }
        }
        GetFirstFieldRecord(junk);
        SetGroupName(e, "\x82\xA0");
    }
}
