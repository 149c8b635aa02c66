#include "model/CImageHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EntryFixtures.h"
#include "TempDir.h"
#include "lists/ListCommand.h"

using namespace nubo;
using nubo::test::PayloadBuilder;
using nubo::test::Sjis;

namespace {

void Put(MEMORYIMAGE &image, int kind, int index, const Bytes &payload, uint16_t group = 0)
{
    MEMORYENTRY *entry = GetEntry(image, kind, index);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(SetEntryPayload(*entry, payload));
    entry->wGroup = group;
}

Bytes FileEntry(const std::string &title, const std::string &group = {})
{
    return PayloadBuilder(0x01, Sjis(title), Sjis(group)).Run(Sjis("本文")).End();
}

// A pane as a file leaves it: label files (two of one group), an address, a name and a glyph, unmodified.
void FillLoaded(MEMORYIMAGE &image)
{
    InitImage(image);
    Put(image, DATAKIND_FILE, 0, FileEntry("一", "組"), 3);
    Put(image, DATAKIND_FILE, 1, FileEntry("二", "組"), 3);
    Put(image, DATAKIND_FILE, 4, FileEntry("五"));
    ASSERT_TRUE(BuildAddressEntry(*GetEntry(image, DATAKIND_ADDRESS, 0), {"100-0001", Sjis("東京都")}));
    ASSERT_TRUE(BuildNameEntry(*GetEntry(image, DATAKIND_NAME, 2), {Sjis("山田"), Sjis("太郎")}));
    Put(image, DATAKIND_GLYPH, 0, PayloadBuilder(0x10, Sjis("あ")).Raw({1, 2, 3, 4}).End());
    RenewGeneration(image); // loaded as a whole
    image.bModified = 0;
}

// Every slot of every table, as bytes: presence, group and payload.
std::vector<Bytes> Slots(const MEMORYIMAGE &image)
{
    std::vector<Bytes> out;
    for (DATAKIND kind : kImageTableOrder) {
        for (const MEMORYENTRY &e : Table(image, kind)) {
            Bytes b = {uint8_t(e.bPresent), uint8_t(e.wGroup & 0xFF), uint8_t(e.wGroup >> 8)};
            const PayloadView p = e.Payload();
            b.insert(b.end(), p.begin(), p.end());
            out.push_back(std::move(b));
        }
    }
    return out;
}

// A change as the program makes it: bracketed, and the image marked modified.
bool Change(CImageHistory &history, MEMORYIMAGE &image, const std::function<void(MEMORYIMAGE &)> &edit)
{
    history.BeginChange(image);
    edit(image);
    image.bModified = 1;
    return history.EndChange(image);
}

void PutFile(MEMORYIMAGE &image, int index, const std::string &title)
{
    Put(image, DATAKIND_FILE, index, FileEntry(title));
}

} // namespace

TEST(ImageHistory, EachKindOfChangeIsOneStepThatUndoAndRedoReplayExactly)
{
    nubo::test::TempDir dir;
    nubo::test::WriteWholeFile(dir.File("list.csv"), "100-0002,大阪府\r\n100-0003,京都府\r\n");
    const struct {
        const char *name;
        std::function<void(MEMORYIMAGE &)> edit;
    } cases[] = {
        {"entries transferred or pasted into free slots",
         [](MEMORYIMAGE &im) {
             PutFile(im, 7, "八");
             PutFile(im, 8, "九");
         }},
        {"transfer of every entry over used slots",
         [](MEMORYIMAGE &im) {
             for (int i = 0; i < kFileSlots; ++i)
                 PutFile(im, i, "全" + std::to_string(i));
         }},
        {"delete",
         [](MEMORYIMAGE &im) {
             ClearEntry(im, DATAKIND_FILE, 0);
             ClearEntry(im, DATAKIND_FILE, 4);
         }},
        {"group names harmonised",
         [](MEMORYIMAGE &im) {
             for (MEMORYENTRY &e : Table(im, DATAKIND_FILE))
                 if (e.wGroup == 3)
                     SetGroupName(e, Sjis("新しい組"));
         }},
        {"list import",
         [&dir](MEMORYIMAGE &im) { EXPECT_TRUE(ImportList(im, DATAKIND_ADDRESS, dir.File("list.csv")).ok); }},
        {"glyph stored from the editor",
         [](MEMORYIMAGE &im) {
             Put(im, DATAKIND_GLYPH, 0, PayloadBuilder(0x10, Sjis("い")).Raw({9}).End());
         }},
        {"group number only", [](MEMORYIMAGE &im) { GetEntry(im, DATAKIND_FILE, 4)->wGroup = 7; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MEMORYIMAGE image;
        FillLoaded(image);
        const std::vector<Bytes> loaded = Slots(image);
        CImageHistory history;
        ASSERT_TRUE(Change(history, image, c.edit));
        const std::vector<Bytes> changed = Slots(image);
        ASSERT_NE(changed, loaded);
        EXPECT_TRUE(history.CanUndo(image));
        EXPECT_FALSE(history.CanRedo(image));

        ASSERT_TRUE(history.Undo(image));
        EXPECT_EQ(Slots(image), loaded);
        EXPECT_EQ(image.bModified, 0); // back at the state of the file
        EXPECT_FALSE(history.CanUndo(image));
        ASSERT_TRUE(history.Redo(image));
        EXPECT_EQ(Slots(image), changed);
        EXPECT_EQ(image.bModified, 1);
        EXPECT_FALSE(history.Redo(image));
    }
}

TEST(ImageHistory, AMoveWithinOnePaneIsOneStepAndAChangeOfNothingIsNone)
{
    MEMORYIMAGE image;
    FillLoaded(image);
    const std::vector<Bytes> loaded = Slots(image);
    CImageHistory history;
    // The receiving side brackets the removing side of the same pane.
    history.BeginChange(image);
    CopyEntry(image, DATAKIND_FILE, 9, *GetEntry(image, DATAKIND_FILE, 0));
    history.BeginChange(image);
    ClearEntry(image, DATAKIND_FILE, 0);
    EXPECT_FALSE(history.EndChange(image));
    EXPECT_FALSE(history.CanUndo(image)); // not while the change is open
    image.bModified = 1;
    EXPECT_TRUE(history.EndChange(image));
    EXPECT_EQ(history.UndoCount(), 1u);

    // A paste whose every slot was skipped changes nothing: no step, and redo stays possible.
    ASSERT_TRUE(history.Undo(image));
    EXPECT_FALSE(Change(history, image, [](MEMORYIMAGE &) {}));
    EXPECT_EQ(history.RedoCount(), 1u);
    EXPECT_EQ(Slots(image), loaded);
    // It also leaves the mark as it was, here the file's state (the change set it, as commands do).
    EXPECT_EQ(image.bModified, 0);
    ASSERT_TRUE(history.Redo(image));
    EXPECT_FALSE(Change(history, image, [](MEMORYIMAGE &) {}));
    EXPECT_EQ(image.bModified, 1);
}

TEST(ImageHistory, TheModifiedMarkFollowsTheSavedState)
{
    MEMORYIMAGE image;
    FillLoaded(image);
    CImageHistory history;
    Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 10, "a"); });
    Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 11, "b"); });
    image.bModified = 0; // saved: the file holds both changes
    const std::vector<Bytes> saved = Slots(image);

    struct Move {
        bool undo;
        int modified;
    };
    // Saving kept the history; only the state that was saved counts as unmodified.
    for (const Move m : {Move{true, 1}, Move{true, 1}, Move{false, 1}, Move{false, 0}}) {
        ASSERT_TRUE(m.undo ? history.Undo(image) : history.Redo(image));
        EXPECT_EQ(image.bModified, m.modified);
    }
    EXPECT_EQ(Slots(image), saved);

    // The glyph editor stores and saves in one change: the state after it is the saved one.
    history.BeginChange(image);
    Put(image, DATAKIND_GLYPH, 3, PayloadBuilder(0x10, Sjis("う")).End());
    image.bModified = 0;
    ASSERT_TRUE(history.EndChange(image));
    ASSERT_TRUE(history.Undo(image));
    EXPECT_EQ(image.bModified, 1);
    ASSERT_TRUE(history.Redo(image));
    EXPECT_EQ(image.bModified, 0);

    // A new change after an undo drops the redo steps, the saved state among them: no state reachable
    // now is the one in the file.
    ASSERT_TRUE(history.Undo(image));
    Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 12, "c"); });
    EXPECT_FALSE(history.CanRedo(image));
    while (history.CanUndo(image)) {
        ASSERT_TRUE(history.Undo(image));
        EXPECT_EQ(image.bModified, 1);
    }
    EXPECT_EQ(history.UndoCount(), 0u);
}

// The bounds: the last steps up to the depth and up to the bytes, oldest dropped first, the newest step
// always kept. Each change puts a payload of the given size into one label file slot, so a step keeps
// about twice that (before and after).
TEST(ImageHistory, KeepsTheLastStepsWithinItsDepthAndBytes)
{
    constexpr size_t kMiB = 1024 * 1024;
    const struct {
        const char *what;
        size_t depth;
        size_t maxBytes;
        int steps;
        size_t payload;
        size_t kept;
    } cases[] = {
        {"small steps beyond the depth", CImageHistory::kDefaultDepth, CImageHistory::kDefaultMaxBytes, 105,
         0, 100},
        {"large steps beyond the bytes", CImageHistory::kDefaultDepth, CImageHistory::kDefaultMaxBytes, 40,
         kMiB, 31},
        {"large steps within both", CImageHistory::kDefaultDepth, CImageHistory::kDefaultMaxBytes, 30, kMiB,
         30},
        {"a step larger than the bytes stays alone", 100, 1000, 3, 2000, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MEMORYIMAGE image;
        FillLoaded(image);
        CImageHistory history(c.depth, c.maxBytes);
        const size_t dropped = size_t(c.steps) - c.kept;
        std::vector<Bytes> oldestKept;
        for (int i = 0; i < c.steps; ++i) {
            Change(history, image, [&](MEMORYIMAGE &im) {
                if (c.payload == 0)
                    PutFile(im, 20, std::to_string(i));
                else
                    Put(im, DATAKIND_FILE, 20, Bytes(c.payload, uint8_t(i)));
            });
            if (size_t(i + 1) == dropped)
                oldestKept = Slots(image);
        }
        EXPECT_EQ(history.UndoCount(), c.kept);
        EXPECT_EQ(history.DroppedSteps(), dropped);
        EXPECT_EQ(history.DroppedSteps(), 0u); // told once
        if (c.kept > 1) {
            EXPECT_LE(history.KeptBytes(), c.maxBytes);
        }
        while (history.CanUndo(image))
            ASSERT_TRUE(history.Undo(image));
        // The oldest state kept is the one after the last dropped step; when the loaded state fell out of
        // the history, the saved mark went with it.
        if (dropped > 0) {
            EXPECT_EQ(Slots(image), oldestKept);
            EXPECT_EQ(image.bModified, 1);
        } else {
            EXPECT_EQ(image.bModified, 0);
        }
        // Redo brings back every kept step, and a new step after undos drops the redo steps' bytes.
        while (history.CanRedo(image))
            ASSERT_TRUE(history.Redo(image));
        EXPECT_EQ(history.UndoCount(), c.kept);
        while (history.CanUndo(image))
            ASSERT_TRUE(history.Undo(image));
        Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 21, "new"); });
        EXPECT_EQ(history.UndoCount(), 1u);
        EXPECT_LT(history.KeptBytes(), 1000u);
    }
}

TEST(ImageHistory, EndsWhenThePaneGetsOtherContents)
{
    const struct {
        const char *name;
        std::function<void(MEMORYIMAGE &)> replace;
    } cases[] = {
        {"new", [](MEMORYIMAGE &im) { ClearImage(im); }},
        {"open or printer read",
         [](MEMORYIMAGE &im) {
             MEMORYIMAGE other;
             FillLoaded(other);
             TakeImage(im, other);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MEMORYIMAGE image;
        FillLoaded(image);
        CImageHistory history;
        Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 30, "x"); });
        ASSERT_TRUE(history.Undo(image));
        c.replace(image);
        image.bModified = 0;
        const std::vector<Bytes> replaced = Slots(image);
        EXPECT_FALSE(history.CanUndo(image));
        EXPECT_FALSE(history.CanRedo(image));
        EXPECT_FALSE(history.Redo(image));
        EXPECT_EQ(Slots(image), replaced);
        // The next change starts a history of the new contents.
        Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 31, "y"); });
        EXPECT_EQ(history.UndoCount(), 1u);
        EXPECT_EQ(history.RedoCount(), 0u);
        ASSERT_TRUE(history.Undo(image));
        EXPECT_EQ(Slots(image), replaced);
        EXPECT_EQ(image.bModified, 0);
    }
}

TEST(ImageHistory, ASlotChangedOutsideTheHistoryEndsItInsteadOfBeingOverwritten)
{
    MEMORYIMAGE image;
    FillLoaded(image);
    CImageHistory history;
    Change(history, image, [](MEMORYIMAGE &im) { PutFile(im, 40, "x"); });
    PutFile(image, 40, "behind its back");
    const std::vector<Bytes> now = Slots(image);
    EXPECT_FALSE(history.Undo(image));
    EXPECT_EQ(Slots(image), now);
    EXPECT_FALSE(history.CanUndo(image));
}
