// The printer link against the emulated printer, loaded through the real dlopen path from the driver
// folder of the build. Every test has its own spooler INI, state folder and work folder.

#include "LinkFixture.h"
#include "app/CGxFile.h"
#include "link/AnswerChecks.h"
#include "link/CDeclineOverwrite.h"
#include "link/CPrinterUtility.h"
#include "link/CRequestFiles.h"
#include "link/LinkErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace nubo;
using namespace nubo::test;

namespace {

// Drives CPrinterLink through open, find, read, write, paste, delete and close against an emulated
// printer, then inspects that printer's stored memory apart from the link. The fixture's LinkWorld
// holds the printers, their knobs and the folders; a test seeds memory and sets knobs, takes a
// link from the world, and closes it before looking at the result. Entries on the printer are
// built from 0x40 and entries on the PC from 0x60, so the payload tells which side it came from.
// Two tests call CPrinterUtility directly, to send requests the link would alter or refuse.
const char *const kPrinter = "ORBEL-1";

class PrinterLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test body be skipped, so a missing driver folder is
        // reported once here and not as a row of link errors.
        ASSERT_FALSE(DriverDir().empty()) << "NUBO_DRIVER_DIR is not set";
        world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
    }

    // Seeds the printer with address entries at the given 0-based slots (group = slot % 10).
    void SeedAddresses(std::initializer_list<int> slots, int kind = DATAKIND_ADDRESS)
    {
        MEMORYIMAGE image;
        InitImage(image);
        for (int s : slots) {
            const Bytes payload =
                kind == DATAKIND_NAME ? NameEntry(uint8_t(0x40 + s)) : AddressEntry(uint8_t(0x40 + s));
            Put(image, kind, s, payload, uint16_t(s % 10));
        }
        // Seeding replaces the printer's whole memory, which lets loops call this for each case
        // without slots left from the one before.
        world.SeedMemory(kPrinter, image);
    }

    // Reads the memory through the world and not through the link, so a mistake in the link's own
    // reading cannot hide one in its writing. A free slot gives an empty payload.
    Bytes PrinterSlot(int kind, int index)
    {
        MEMORYIMAGE image;
        world.ReadMemory(kPrinter, image);
        return PayloadOf(image, kind, index);
    }

    // A PC image with a distinct entry in each of the given slots.
    static void FillPc(MEMORYIMAGE &pc, int kind, std::initializer_list<int> slots, uint8_t base = 0x60)
    {
        InitImage(pc);
        for (int s : slots)
            Put(pc, kind, s,
                kind == DATAKIND_NAME ? NameEntry(uint8_t(base + s)) : AddressEntry(uint8_t(base + s)));
    }

    LinkWorld world;
};

} // namespace

TEST_F(PrinterLink, ReadsTheDirectoryAndTheEntries)
{
    SeedAddresses({2, 6, 99});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.PrinterName(), kPrinter);

    std::vector<uint32_t> directory;
    ASSERT_EQ(link.ReadDirectory(directory), 0);
    // Each directory value is the 1-based slot number times 256 plus the group. Index 6 with group
    // 6 becomes 7 * 256 + 6 = 1798.
    EXPECT_EQ(directory, (std::vector<uint32_t>{3 * 256 + 2, 7 * 256 + 6, 100 * 256 + 9}));

    MEMORYIMAGE image;
    InitImage(image);
    CountingProgress progress;
    ASSERT_EQ(link.ReadEntries(directory, image, &progress), 0);
    EXPECT_EQ(progress.pos, 3);
    EXPECT_EQ(PayloadOf(image, DATAKIND_ADDRESS, 6), AddressEntry(0x46));
    EXPECT_EQ(GetEntry(image, DATAKIND_ADDRESS, 6)->wGroup, 6);
    EXPECT_EQ(PayloadOf(image, DATAKIND_ADDRESS, 99), AddressEntry(0x40 + 99));
    EXPECT_FALSE(IsPresent(image, DATAKIND_ADDRESS, 0));

    link.Close();
    EXPECT_FALSE(link.IsOpen());
    // Close has to remove both exchange files, the request as well as the answer.
    EXPECT_FALSE(std::filesystem::exists(world.WorkDir() + "/REQORBELDATA.DAT"));
    EXPECT_FALSE(std::filesystem::exists(world.WorkDir() + "/ANSORBELDATA.DAT"));

    std::vector<uint32_t> none;
    EXPECT_EQ(link.ReadEntries(none, image, nullptr), LINK_FAILED);
}

TEST_F(PrinterLink, NumbersOutsideTheKindsTableAreNeverStored)
{
    // The printer answers the first find-next of the name table with number 45 (the table has 40).
    world.SetKnobs(kPrinter, "[Fault]\nExchange=1\nResultA=45\n");
    CPrinterLink &link = world.Link(DATAKIND_NAME);
    ASSERT_EQ(link.Open(), 0);
    std::vector<uint32_t> directory;
    // A number beyond the table is not an error of the exchange: the directory read succeeds and
    // leaves the entry out.
    ASSERT_EQ(link.ReadDirectory(directory), 0);
    EXPECT_TRUE(directory.empty());

    MEMORYIMAGE image;
    InitImage(image);
    // The same rule is tested on values handed in by the caller. 45 is past the 40 name slots, and
    // number 0 would come out as index -1, since numbers start at 1.
    EXPECT_EQ(link.ReadEntries({45u * 256, 0u}, image, nullptr), LINK_FAILED);
    EXPECT_FALSE(AnyPresent(image, DATAKIND_NAME));
    link.Close();
}

// The used slots are given as indices, so {1} is the slot the question calls number 2. Free slots
// are written without a question.
TEST_F(PrinterLink, WritesAskBeforeOverwritingAUsedSlot)
{
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {0, 1, 2});
    const struct {
        const char *what;
        std::initializer_list<int> used;
        std::vector<int> answers;
        std::vector<int> written;
        size_t questions;
    } cases[] = {
        {"いいえ skips the used slot", {1}, {OVERWRITE_SKIP}, {0, 2}, 1},
        {"ｷｬﾝｾﾙ ends the batch", {1}, {OVERWRITE_CANCEL}, {0}, 1},
        {"すべて上書き asks nothing more", {1, 2}, {OVERWRITE_ALL}, {0, 1, 2}, 1},
        {"はい asks again at the next used slot", {1, 2}, {OVERWRITE_YES, OVERWRITE_SKIP}, {0, 1}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Seeding again puts the printer back to the used slots of this case, because the case
        // before may have overwritten them.
        SeedAddresses(c.used);
        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        ASSERT_EQ(link.Open(), 0);
        ScriptedQuestions questions(c.answers);
        CountingProgress progress;
        std::vector<int> indices = {0, 1, 2};
        // Declining or cancelling is a normal end of the batch and returns 0. What happened can be
        // read from the index list, which is cut down to the slots really written.
        EXPECT_EQ(link.WriteEntriesConfirmed(indices, pc, &questions, &progress), 0);
        link.Close();
        EXPECT_EQ(indices, c.written);
        EXPECT_EQ(questions.asked.size(), c.questions);
        EXPECT_EQ(questions.asked[0],
                  "many:2番のデータは、すでに登録されています。\n上書きしてよろしいですか？");
        // Progress moves on for written entries only; a skipped slot does not count.
        EXPECT_EQ(progress.pos, int(c.written.size()));
        EXPECT_EQ(progress.hides, int(c.questions));
        EXPECT_EQ(progress.shows, int(c.questions));
        EXPECT_EQ(questions.repaints, int(c.questions));
        for (int i = 0; i < 3; ++i) {
            const bool wasWritten = std::find(c.written.begin(), c.written.end(), i) != c.written.end();
            const bool wasUsed = std::find(c.used.begin(), c.used.end(), i) != c.used.end();
            // A slot must hold the PC entry if written, its old entry if it was used and declined,
            // and nothing if it was free and the batch ended before it.
            if (wasWritten) {
                EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, i), AddressEntry(uint8_t(0x60 + i))) << i;
            } else if (wasUsed) {
                EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, i), AddressEntry(uint8_t(0x40 + i))) << i;
            } else {
                EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, i).empty()) << i;
            }
        }
    }
}

// A batch with one entry gets the "single" question. Answering no leaves an empty index list and
// the old payload 0x44, answering yes gives 0x64, and the call returns 0 both times.
TEST_F(PrinterLink, OneEntryOntoAUsedSlotAsksYesOrNo)
{
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {4});
    for (bool yes : {false, true}) {
        SeedAddresses({4});
        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        ASSERT_EQ(link.Open(), 0);
        ScriptedQuestions questions({yes ? OVERWRITE_YES : OVERWRITE_SKIP});
        std::vector<int> indices = {4};
        EXPECT_EQ(link.WriteEntriesConfirmed(indices, pc, &questions, nullptr), 0);
        link.Close();
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].rfind("single:5番", 0), 0u);
        EXPECT_EQ(indices, yes ? std::vector<int>{4} : std::vector<int>{});
        EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, 4), AddressEntry(yes ? 0x64 : 0x44));
    }
}

// For names a used slot is protected whatever the user answers. One entry alone brings only a
// message and ends the batch, while a longer batch skips the used slot and goes on with the rest.
TEST_F(PrinterLink, NameSlotsAreNeverOverwritten)
{
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_NAME, {0, 1, 2});

    SeedAddresses({1}, DATAKIND_NAME);
    CPrinterLink &link = world.Link(DATAKIND_NAME);
    ASSERT_EQ(link.Open(), 0);
    ScriptedQuestions single;
    std::vector<int> one = {1};
    EXPECT_EQ(link.WriteEntriesConfirmed(one, pc, &single, nullptr), 0);
    EXPECT_TRUE(one.empty());
    ASSERT_EQ(single.asked.size(), 1u);
    EXPECT_EQ(single.asked[0], "name:すでにデータが登録されています。\n未登録番号に登録してください。");

    // Even an answer that would mean "yes" only skips the used name slot.
    ScriptedQuestions many({OVERWRITE_YES});
    // This second batch runs on the same open link. The first one wrote nothing, so the printer
    // still has just index 1 in use and one question is expected.
    std::vector<int> three = {0, 1, 2};
    EXPECT_EQ(link.WriteEntriesConfirmed(three, pc, &many, nullptr), 0);
    link.Close();
    EXPECT_EQ(three, (std::vector<int>{0, 2}));
    EXPECT_EQ(many.asked.size(), 1u);
    EXPECT_EQ(PrinterSlot(DATAKIND_NAME, 1), NameEntry(0x41));
    EXPECT_EQ(PrinterSlot(DATAKIND_NAME, 2), NameEntry(0x62));
}

TEST_F(PrinterLink, WriteEntriesOverwritesWithoutAsking)
{
    SeedAddresses({0});
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {0, 50});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    ScriptedQuestions questions;
    std::vector<int> indices = {0, 50};
    // A question object is passed in and must stay unused: this call overwrites index 0 although
    // the printer already has an entry there.
    EXPECT_EQ(link.WriteEntries(indices, pc, &questions, nullptr), 0);
    EXPECT_EQ(indices, (std::vector<int>{0, 50}));
    EXPECT_TRUE(questions.asked.empty());

    std::vector<int> empty;
    EXPECT_EQ(link.WriteEntries(empty, pc, &questions, nullptr), LINK_FAILED);
    // The address table ends at index 99. One index outside it refuses the batch as a whole, so
    // even the valid index 0 is not reported as written.
    std::vector<int> outside = {0, 100};
    EXPECT_EQ(link.WriteEntries(outside, pc, &questions, nullptr), LINK_FAILED);
    EXPECT_TRUE(outside.empty());
    link.Close();
    EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, 0), AddressEntry(0x60));
    EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, 50), AddressEntry(0x60 + 50));
}

TEST_F(PrinterLink, PastingAnEmptyEntryOntoAUsedSlotDeletesIt)
{
    SeedAddresses({3});
    MEMORYIMAGE printerImage;
    InitImage(printerImage);
    // The paste also maintains the caller's picture of the printer, so this image must start with
    // the entry that is about to be deleted.
    Put(printerImage, DATAKIND_ADDRESS, 3, AddressEntry(0x43));

    // Two empty records: slot 4 (index 3) is used, slot 6 (index 5) is free.
    const Bytes packed = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    ScriptedQuestions questions({OVERWRITE_YES});
    std::vector<int> indices = {3, 5};
    // The free slot has nothing to delete, so it causes no question and drops out of the index
    // list, although the call succeeds.
    EXPECT_EQ(link.PasteEntries(indices, packed, &questions, nullptr, printerImage), 0);
    link.Close();
    EXPECT_EQ(indices, (std::vector<int>{3}));
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 3).empty());
    EXPECT_FALSE(IsPresent(printerImage, DATAKIND_ADDRESS, 3));
    EXPECT_EQ(questions.asked.size(), 1u);
}

TEST_F(PrinterLink, PasteWritesEntriesAndDeletesLastFoundFirst)
{
    SeedAddresses({0, 1, 2});
    MEMORYIMAGE printerImage;
    InitImage(printerImage);
    // Slots 1 and 2 get empty records, slot 3 a new entry with group 7.
    const Bytes entry = AddressEntry(0x77);
    // The block starts with the record count in 4 bytes. Each record then has a 10-byte head of
    // present flag, group and length, followed by its data; ten zero bytes are an empty record.
    Bytes packed = {3, 0, 0, 0};
    packed.insert(packed.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    packed.insert(packed.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    packed.insert(packed.end(), {1, 0, 0, 0, 7, 0, uint8_t(entry.size()), 0, 0, 0});
    packed.insert(packed.end(), entry.begin(), entry.end());

    // Exchanges: find 1, find 2, find 3, write 3, then the deletions. The second deletion is refused:
    // with slot 2 deleted first, slot 1 stays.
    world.SetKnobs(kPrinter, "[Fault]\nExchange=6\nResultA=255\n");
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    ScriptedQuestions questions({OVERWRITE_ALL});
    CountingProgress progress;
    std::vector<int> indices = {0, 1, 2};
    EXPECT_EQ(link.PasteEntries(indices, packed, &questions, &progress, printerImage), LINK_NOT_DELETED);
    EXPECT_EQ(link.m_nLastResult, LINK_NOT_DELETED);
    link.Close();
    // The list names what was carried out before the failure: the deletion at index 1 and the
    // write at index 2. Progress stands at 2 for the same reason.
    EXPECT_EQ(indices, (std::vector<int>{1, 2}));
    EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, 0), AddressEntry(0x40));
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 1).empty());
    EXPECT_EQ(PrinterSlot(DATAKIND_ADDRESS, 2), entry);
    MEMORYIMAGE memory;
    world.ReadMemory(kPrinter, memory);
    EXPECT_EQ(GetEntry(memory, DATAKIND_ADDRESS, 2)->wGroup, 7);
    EXPECT_EQ(progress.pos, 2);
}

TEST_F(PrinterLink, PasteRefusesABlockWithoutAnEntryForEverySlot)
{
    MEMORYIMAGE printerImage;
    InitImage(printerImage);
    // The only record announces 50 bytes but just 2 follow. The block is refused before any
    // exchange writes to the printer, and the index list is emptied so that no slot counts as
    // pasted.
    const Bytes truncated = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0x02, 0x01};
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    std::vector<int> indices = {0};
    EXPECT_EQ(link.PasteEntries(indices, truncated, nullptr, nullptr, printerImage), LINK_UNSUPPORTED);
    link.Close();
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 0).empty());
}

TEST_F(PrinterLink, MemoryFullStopsTheBatchAndIsRemembered)
{
    // An address entry takes 20 bytes, so 45 has room for two of them (40) and the third would
    // need 60.
    world.SetKnobs(kPrinter, "[Printer]\nMemorySize=45\n");
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {0, 1, 2});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    std::vector<int> indices = {0, 1, 2};
    EXPECT_EQ(link.WriteEntries(indices, pc, nullptr, nullptr), LINK_MEMORY_FULL);
    EXPECT_EQ(link.m_nLastResult, LINK_MEMORY_FULL);
    link.Close();
    // The entries written before the memory ran out stay on the printer and stay in the list; the
    // batch is not rolled back.
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 2).empty());
}

TEST_F(PrinterLink, DeletesOneSlot)
{
    SeedAddresses({8});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    EXPECT_EQ(link.DeleteEntry(8), 0);
    EXPECT_EQ(link.m_nLastResult, 0);
    EXPECT_EQ(link.DeleteEntry(8), LINK_NOT_DELETED); // a device refuses to delete an empty slot
    EXPECT_EQ(link.m_nLastResult, LINK_NOT_DELETED);
    // An index outside the table gives LINK_FAILED, which differs from the printer's own refusal
    // LINK_NOT_DELETED for a slot that is merely empty.
    EXPECT_EQ(link.DeleteEntry(100), LINK_FAILED);
    link.Close();
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 8).empty());

    // A relaxed printer deletes an empty slot quietly.
    world.SetKnobs(kPrinter, "[Printer]\nRelaxed=1\n");
    ASSERT_EQ(world.Link(DATAKIND_ADDRESS).Open(), 0);
    // The world keeps the link it made last in its member link, which is used here in place of a
    // new reference.
    EXPECT_EQ(world.link->DeleteEntry(8), 0);
    world.link->Close();
}

// Sends requests straight through the printer library, because a normal link would cut or convert
// the data to the model first and the printer's own refusal would never show.
TEST_F(PrinterLink, ThePrinterRefusesWhatItsModelLacks)
{
    world.AddPrinter({"ORBEL-420", "ZENKOR ORBEL VX420"});
    world.AddPrinter({"ORBEL-300", "zenkor orbel vx300"}); // the model's driver in other letter case
    // A file entry whose type-0 record has tag 0 = 9 (outside the VX420's range) or 2 (inside).
    auto fileEntry = [](uint8_t tag0) {
        return Bytes{0x01, 0x01, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01, tag0, 0, 0, 0, 0x0D, 0x0A};
    };
    // The VX420 takes 16, 24, 32, 40 and 48 dot glyphs but not 30 or 36, and the VX300 row with 32
    // is refused while 16, 24 and 48 pass. The Relaxed knob turns these model checks off for the
    // same data.
    const struct {
        const char *printer;
        const char *knobs;
        int kind;
        Bytes data;
        int expected;
    } cases[] = {
        {"ORBEL-420", "", DATAKIND_GLYPH, AllSizesGlyph(), LINK_UNSUPPORTED},
        {"ORBEL-420", "", DATAKIND_GLYPH, GlyphEntry({30}), LINK_UNSUPPORTED},
        {"ORBEL-420", "", DATAKIND_GLYPH, GlyphEntry({36}), LINK_UNSUPPORTED},
        {"ORBEL-420", "", DATAKIND_GLYPH, GlyphEntry({16, 24, 32, 40, 48}), 0},
        {"ORBEL-420", "", DATAKIND_FILE, fileEntry(9), LINK_UNSUPPORTED},
        {"ORBEL-420", "", DATAKIND_FILE, fileEntry(2), 0},
        {"ORBEL-420", "", DATAKIND_ADDRESS, AddressEntry(0x41), 0},
        {"ORBEL-420", "[Printer]\nRelaxed=1\n", DATAKIND_GLYPH, AllSizesGlyph(), 0},
        {"ORBEL-420", "[Printer]\nRelaxed=1\n", DATAKIND_FILE, fileEntry(9), 0},
        {"ORBEL-300", "", DATAKIND_GLYPH, GlyphEntry({16, 32}), LINK_UNSUPPORTED},
        {"ORBEL-300", "", DATAKIND_GLYPH, GlyphEntry({16, 24, 48}), 0},
        {"ORBEL-300", "", DATAKIND_FILE, fileEntry(9), 0},
        {kPrinter, "", DATAKIND_GLYPH, AllSizesGlyph(), 0},
        {kPrinter, "", DATAKIND_FILE, fileEntry(9), 0},
    };
    CPrinterUtility utility;
    ASSERT_TRUE(utility.Bind(DriverDir())) << utility.LoadError();
    const CRequestFiles files(world.WorkDir());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " " + c.knobs + " kind " + std::to_string(c.kind) + " → " +
                     std::to_string(c.expected));
        world.SetKnobs(c.printer, c.knobs);
        // The request goes out as given: no conversion and no cutting to the model's sizes on the way.
        MEMORYENTRY entry;
        ASSERT_TRUE(SetEntryPayload(entry, c.data));
        // The mask -1 allows every size, so all glyph blocks remain in the request.
        ASSERT_EQ(files.WriteDataRequest(0, c.kind, entry, -1), 0);
        const Bytes request = files.ReadRequestFile();
        ASSERT_NE(utility.SoftStart(c.printer), 0);
        CGxFile answerFile;
        ASSERT_TRUE(files.CreateAnswerFile(answerFile));
        // A refusal by the printer is not a failure of the call: the exchange returns nonzero even
        // then, and the verdict is in the answer file.
        EXPECT_NE(
            utility.SoftSetData(c.printer, request.data(), int32_t(request.size()), answerFile.Handle(), 0),
            0);
        // The answer is read back by path, so the handle given to the library is closed first.
        answerFile.Close();
        ASSERT_NE(utility.SoftEnd(c.printer), 0);
        Bytes answer;
        ASSERT_EQ(files.ReadAnswerFile(answer), 0);
        EXPECT_EQ(CheckWriteAnswer(answer), c.expected);
        MEMORYIMAGE memory;
        world.ReadMemory(c.printer, memory);
        EXPECT_EQ(PayloadOf(memory, c.kind, 0), c.expected == 0 ? c.data : Bytes{});
        MEMORYIMAGE empty;
        InitImage(empty);
        // All cases write to index 0. Emptying the memory keeps an entry accepted in one case from
        // being seen in the next.
        world.SeedMemory(c.printer, empty);
    }
}

TEST_F(PrinterLink, UnsupportedDataIsRefusedByThePrinter)
{
    // The printer takes only 16 and 48 dot glyphs; the model (VX520) passes every size.
    world.SetKnobs(kPrinter, "[Printer]\nGlyphSizes=65\n");
    MEMORYIMAGE pc;
    InitImage(pc);
    Put(pc, DATAKIND_GLYPH, 0, AllSizesGlyph());
    Put(pc, DATAKIND_GLYPH, 1, GlyphEntry({16, 48}));
    CPrinterLink &link = world.Link(DATAKIND_GLYPH);
    ASSERT_EQ(link.Open(), 0);
    // The order matters: entries are written in list order, so the glyph that fits goes first and
    // is kept, then the one with all sizes ends the batch.
    std::vector<int> indices = {1, 0};
    EXPECT_EQ(link.WriteEntries(indices, pc, nullptr, nullptr), LINK_UNSUPPORTED);
    link.Close();
    EXPECT_EQ(indices, (std::vector<int>{1}));
    EXPECT_EQ(PrinterSlot(DATAKIND_GLYPH, 1), GlyphEntry({16, 48}));
}

TEST_F(PrinterLink, GlyphsAreCutToTheModelsSizesAndConvertedForVX420)
{
    world.AddPrinter({"ORBEL-420", "ZENKOR ORBEL VX420"});
    world.SetKnobs(kPrinter, "[Printer]\nStatus=0\n"); // only the VX420 answers
    MEMORYIMAGE pc;
    InitImage(pc);
    Put(pc, DATAKIND_GLYPH, 0, AllSizesGlyph());
    Put(pc, DATAKIND_FILE, 0, FileEntry(0x31));
    // Cutting and converting must work on a copy. This snapshot is compared at the end to show
    // that the PC entry keeps all its sizes.
    const Bytes before = PayloadOf(pc, DATAKIND_GLYPH, 0);

    CPrinterLink &link = world.Link(DATAKIND_GLYPH);
    ASSERT_EQ(link.Open(), 0);
    // Two printers are installed, and Open has to pass over the one reporting status 0 and choose
    // the other.
    EXPECT_EQ(link.PrinterName(), "ORBEL-420");
    std::vector<int> indices = {0};
    EXPECT_EQ(link.WriteEntries(indices, pc, nullptr, nullptr), 0);
    link.Close();

    MEMORYIMAGE memory;
    InitImage(memory);
    ASSERT_EQ(LoadImageFile(memory, world.StateDir() + "/ORBEL-420.zvd"), 0);
    // Mask 107 = 16, 24, 32, 40, 48; the VX420 conversion drops 30 and 36 as well.
    EXPECT_EQ(PayloadOf(memory, DATAKIND_GLYPH, 0), GlyphEntry({16, 24, 32, 40, 48}));
    EXPECT_EQ(PayloadOf(pc, DATAKIND_GLYPH, 0), before);
}

TEST_F(PrinterLink, TooLongEntriesAreRefusedBeforeAnythingIsSent)
{
    MEMORYIMAGE pc;
    InitImage(pc);
    Bytes big = AddressEntry(0x41);
    // The 70000 extra bytes push the payload past the 65535 that the record's length field can
    // express.
    big.insert(big.begin() + 14, 70000, 0x82);
    Put(pc, DATAKIND_ADDRESS, 0, big);
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    EXPECT_EQ(link.WriteSlot(0, pc), LINK_UNSUPPORTED);
    EXPECT_EQ(link.m_nLastResult, LINK_UNSUPPORTED);
    link.Close();
    // The printer had no memory file before this test, so its absence shows that nothing was
    // stored.
    EXPECT_FALSE(std::filesystem::exists(world.StateDir() + "/" + kPrinter + ".zvd"));
}

// When Open fails, its result names the cause, but a find on the unopened link gives LINK_FAILED
// whatever that cause was. With an open link the find returns the code of the damaged answer
// itself.
TEST_F(PrinterLink, InjectedFaultsGiveTheirCodes)
{
    SeedAddresses({0});
    // The two short answers fall on either side of the 32-byte header. With 20 bytes even the
    // header is incomplete and the exchange fails; with 40 the status is there and the reply
    // record is not complete, so the status decides.
    const struct {
        const char *knobs;
        int open;
        int find;
    } cases[] = {
        {"[Fault]\nAnswerStatus=7\n", 0, 7},
        {"[Fault]\nAnswerStatus=104\n", 0, 104},
        {"[Fault]\nBadCheckByte=1\n", 0, LINK_BAD_CHECK},
        {"[Fault]\nBadMarker=1\n", 0, LINK_BAD_MARKER},
        {"[Fault]\nShortAnswer=20\n", 0, LINK_FAILED},
        {"[Fault]\nShortAnswer=40\n", 0, 0}, // a status-only answer is success
        {"[Fault]\nSoftStartFails=1\n", LINK_FAILED, LINK_FAILED},
        {"[Printer]\nStatus=1\n", LINK_BUSY, LINK_FAILED},
        {"[Printer]\nStatus=16\n", LINK_CUTTER_FAULT, LINK_FAILED},
        {"[Printer]\nStatus=17\n", LINK_MOTOR_FAULT, LINK_FAILED},
        {"[Printer]\nStatus=18\n", LINK_HEAD_HOT, LINK_FAILED},
        {"[Printer]\nStatus=5\n", LINK_FAILED, LINK_FAILED},
        {"[Printer]\nStatus=0\n", LINK_FAILED, LINK_FAILED}, // switched off: no current printer
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knobs);
        world.SetKnobs(kPrinter, c.knobs);
        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        EXPECT_EQ(link.Open(), c.open);
        EXPECT_EQ(link.IsOpen(), c.open == 0);
        // Both start at -1, a value that is neither a slot number nor a group.
        int number = -1;
        int group = -1;
        EXPECT_EQ(link.FindNextEntry(1, number, group), c.find);
        link.Close();
    }

    // A fault on a read: the wrong data check byte.
    world.SetKnobs(kPrinter, "[Fault]\nExchange=1\nBadCheckByte=1\n");
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    Bytes data;
    EXPECT_EQ(link.ReadEntry(1, data), LINK_BAD_CHECK);
    // The fault was tied to exchange 1, so the repeated read is exchange 2 and succeeds. A damaged
    // answer does not close the link or spoil later exchanges.
    EXPECT_EQ(link.ReadEntry(1, data), 0);
    // ReadEntry takes the 1-based number, so 1 is the entry seeded at index 0; DeleteEntry and
    // WriteSlot take the index.
    EXPECT_EQ(data, AddressEntry(0x40));
    link.Close();
}

TEST_F(PrinterLink, ARefusedWriteLeavesThePrinterUnchanged)
{
    // Exchange 1 is the find that precedes a write, even when no question will be asked. The
    // status therefore has to be set on exchange 2 to hit the write.
    world.SetKnobs(kPrinter, "[Fault]\nExchange=2\nAnswerStatus=3\n");
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {0});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    std::vector<int> indices = {0};
    EXPECT_EQ(link.WriteEntries(indices, pc, nullptr, nullptr), 3);
    EXPECT_EQ(link.m_nLastResult, 3);
    link.Close();
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(PrinterSlot(DATAKIND_ADDRESS, 0).empty());
}

// One link is tried three times: a waiting job means busy, a job count of -1 is a plain failure,
// and 0 lets it open. A failed Open leaves no printer name and does not prevent a later attempt.
TEST_F(PrinterLink, ABusyQueueRefusesTheConnection)
{
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    world.SetJobs(kPrinter, 1);
    EXPECT_EQ(link.Open(), LINK_BUSY);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(link.PrinterName().empty());
    world.SetJobs(kPrinter, -1);
    EXPECT_EQ(link.Open(), LINK_FAILED);
    world.SetJobs(kPrinter, 0);
    EXPECT_EQ(link.Open(), 0);
    link.Close();
}

// The link can still be created when the library is not loaded. Each operation then returns
// LINK_FAILED, and Close may be called although Open never succeeded.
TEST_F(PrinterLink, WithoutTheLibraryEveryOperationFails)
{
    world.SetDriverDirectory(world.Dir().File("no-driver"));
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    EXPECT_FALSE(world.env->Utility().IsLoaded());
    EXPECT_EQ(link.Open(), LINK_FAILED);
    EXPECT_FALSE(link.IsOpen());
    int number = 0;
    int group = 0;
    EXPECT_EQ(link.FindNextEntry(1, number, group), LINK_FAILED);
    EXPECT_EQ(link.DeleteEntry(0), LINK_FAILED);
    link.Close();
}

TEST_F(PrinterLink, RequestFilesArePrivateAndRemovedOnClose)
{
    MEMORYIMAGE pc;
    FillPc(pc, DATAKIND_ADDRESS, {0});
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    // WriteSlot is called directly and the link kept open, because the request file can only be
    // inspected before Close removes it.
    ASSERT_EQ(link.WriteSlot(0, pc), 0);
    const std::string request = world.WorkDir() + "/REQORBELDATA.DAT";
    ASSERT_TRUE(std::filesystem::exists(request)); // left for the next writer or Close
    EXPECT_EQ(std::filesystem::status(request).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    link.Close();
    EXPECT_FALSE(std::filesystem::exists(request));
}

// Sends 800 random or mutated requests to the library and then checks that the seeded entry is
// still there. It does not use the fixture, so it sets up its own world and printer.
TEST(EmulatedPrinter, SurvivesAnyRequestBytes)
{
    LinkWorld world;
    world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
    MEMORYIMAGE image;
    InitImage(image);
    Put(image, DATAKIND_FILE, 0, FileEntry(0x31));
    world.SeedMemory(kPrinter, image);

    CPrinterUtility utility;
    ASSERT_TRUE(utility.Bind(DriverDir())) << utility.LoadError();
    ASSERT_NE(utility.SoftStart(kPrinter), 0);
    const std::string answerPath = world.Dir().File("answer");

    // A valid write request to mutate, and random requests.
    CRequestFiles files(world.Dir().Path().string());
    MEMORYENTRY entry;
    ASSERT_TRUE(SetEntryPayload(entry, FileEntry(0x32)));
    // The template request writes to index 1, away from the seeded entry at index 0 that is
    // compared at the end.
    ASSERT_EQ(files.WriteDataRequest(1, DATAKIND_FILE, entry, -1), 0);
    const std::string valid = ReadWholeFile(files.RequestPath());

    uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator with a fixed seed, so a failing round can be repeated
        // exactly. The lowest 8 bits are dropped because they repeat with short periods when the
        // modulus is a power of two.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int answered = 0;
    for (int round = 0; round < 800; ++round) {
        Bytes request;
        // Every third round sends 0 to 79 random bytes. The others change one to three bytes of
        // the valid request, which gets further into the parser, and some of these are also cut to
        // a shorter length.
        if (round % 3 == 0) {
            request.resize(next() % 80);
            for (auto &b : request)
                b = uint8_t(next());
        } else {
            request.assign(valid.begin(), valid.end());
            const int flips = 1 + int(next() % 3);
            for (int f = 0; f < flips; ++f)
                request[next() % request.size()] = uint8_t(next());
            if (round % 5 == 0)
                request.resize(next() % request.size());
        }
        CGxFile answer;
        ASSERT_TRUE(answer.OpenFile(answerPath, CGxFile::modeCreate | CGxFile::modeWrite));
        const int32_t mode = int32_t(next() % 3);
        if (utility.SoftSetData(kPrinter, request.data(), int32_t(request.size()), answer.Handle(), mode) !=
            0)
            ++answered;
        answer.Close();
    }
    // Guards against a run in which every request was turned away at once and nothing behind that
    // first check was tried.
    EXPECT_GT(answered, 0);

    // Null and negative arguments, a bad descriptor, names that cannot be a printer.
    {
        CGxFile answer;
        ASSERT_TRUE(answer.OpenFile(answerPath, CGxFile::modeCreate | CGxFile::modeWrite));
        const auto *bytes = reinterpret_cast<const uint8_t *>(valid.data());
        // Each call has one bad argument: no data with a length of 44, a negative length, and a
        // descriptor of -1. All must return 0 without a crash.
        EXPECT_EQ(utility.SoftSetData(kPrinter, nullptr, 44, answer.Handle(), 0), 0);
        EXPECT_EQ(utility.SoftSetData(kPrinter, bytes, -5, answer.Handle(), 0), 0);
        EXPECT_EQ(utility.SoftSetData(kPrinter, bytes, int32_t(valid.size()), -1, 0), 0);
    }
    int32_t status = 0;
    // A printer's name becomes part of its memory file's name, so empty names, dots and names with
    // a path separator have to be refused.
    for (const char *name : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_EQ(utility.CheckConnect(name, status), 0) << name;
        EXPECT_EQ(utility.SoftStart(name), 0) << name;
    }
    // With "../escape" accepted, a memory file could have appeared outside the state folder.
    EXPECT_FALSE(std::filesystem::exists(world.Dir().File("escape.zvd")));
    ASSERT_NE(utility.SoftEnd(kPrinter), 0);

    // The memory is still the printer's own: whatever was stored is a well-formed document.
    MEMORYIMAGE after;
    world.ReadMemory(kPrinter, after);
    EXPECT_EQ(PayloadOf(after, DATAKIND_FILE, 0), FileEntry(0x31));
}
