// A printer batch in one printer session: the snapshot holds exactly what the batch overwrote, also
// when another program wants the printer at the same moment (it waits for the session's end), a read
// that fails before the batch stops it with nothing sent, and the snapshot is settled after the
// read-back.

#include "../link/LinkFixture.h"
#include "link/CExchangeLock.h"
#include "safety/CPrinterBatch.h"
#include "safety/CSnapshotStore.h"
#include "safety/SnapshotRestore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace nubo;
using namespace nubo::test;

namespace {

const char *const kPrinter = "ORBEL-1";
constexpr int kKind = DATAKIND_ADDRESS;

class AnsweredQuestions : public PrinterBatchQuestions {
public:
    explicit AnsweredQuestions(bool goOn) : m_bGoOn(goOn) {}
    bool GoOnWithoutSnapshot(FileResult why, const std::string &) override
    {
        asked.push_back(why);
        return m_bGoOn;
    }
    std::vector<FileResult> asked;

private:
    bool m_bGoOn;
};

class PrinterBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DriverDir().empty()) << "NUBO_DRIVER_DIR is not set";
        world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
        InitImage(seed);
        Put(seed, kKind, 0, AddressEntry(0x41));
        Put(seed, kKind, 1, AddressEntry(0x42));
        world.SeedMemory(kPrinter, seed);
    }

    // True when another program would find the exchange taken right now.
    bool ExchangeTaken() const
    {
        CExchangeLock other;
        return other.Acquire(world.WorkDir(), std::chrono::milliseconds(0)) == CExchangeLock::Busy;
    }

    CSnapshotStore Store() const { return CSnapshotStore(world.WorkDir(), kPrinter); }

    LinkWorld world;
    MEMORYIMAGE seed;
};

} // namespace

TEST_F(PrinterBatch, TheSnapshotHoldsWhatTheBatchOverwroteWhileAnotherProgramWaits)
{
    CPrinterLink &link = world.Link(kKind);
    OtherProgram other(world.app);
    MEMORYIMAGE theirs;
    InitImage(theirs);
    Put(theirs, kKind, 0, AddressEntry(0x44));
    Put(theirs, kKind, 5, AddressEntry(0x45));
    std::atomic<bool> trying{false};
    std::future<LinkCode> intruder;

    CountingProgress progress;
    CPrinterBatch batch(link, nullptr, &progress);
    bool takenUnderLock = false;
    // The clock is read while the snapshot is written, after the read and before the batch: the other
    // program starts then, wanting to write over slot 0 and into slot 5.
    batch.SetClock([&] {
        takenUnderLock = ExchangeTaken();
        intruder = std::async(std::launch::async, [&] {
            trying = true;
            LinkCode r = other.link->Open();
            std::vector<int> slots = {0, 5};
            if (r == LINK_OK)
                r = other.link->WriteEntries(slots, theirs, nullptr, nullptr);
            other.link->Close();
            return r;
        });
        return int64_t(1'800'000'000);
    });
    MEMORYIMAGE mine;
    InitImage(mine);
    Put(mine, kKind, 0, AddressEntry(0x43));
    bool batchUnderLock = false;
    const LinkCode r = batch.Perform("write", {0, 1}, [&](CPrinterLink &open, MEMORYIMAGE &printer) {
        while (!trying)
            std::this_thread::yield();
        batchUnderLock = ExchangeTaken();
        std::vector<int> slots = {0};
        LinkCode w = open.WriteEntries(slots, mine, nullptr, nullptr);
        if (w == LINK_OK)
            w = open.DeleteEntry(1);
        if (w == LINK_OK)
            ClearEntry(printer, kKind, 1);
        return w;
    });
    ASSERT_TRUE(intruder.valid());
    EXPECT_EQ(intruder.get(), LINK_OK); // it waited for the batch's session, then had its turn

    EXPECT_EQ(r, LINK_OK);
    EXPECT_EQ(batch.BatchCode(), LINK_OK);
    EXPECT_TRUE(takenUnderLock);
    EXPECT_TRUE(batchUnderLock);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_GT(progress.pos, 0);

    // The read-back is the batch's own result, before the other program wrote.
    ASSERT_TRUE(batch.Known());
    ASSERT_TRUE(batch.ReadBack());
    EXPECT_EQ(PayloadOf(batch.Printer(), kKind, 0), AddressEntry(0x43));
    EXPECT_FALSE(IsPresent(batch.Printer(), kKind, 1));
    EXPECT_FALSE(IsPresent(batch.Printer(), kKind, 5));

    // The snapshot is what the batch overwrote, settled to the slots it really changed.
    const std::vector<SnapshotRecord> records = Store().List();
    ASSERT_EQ(records.size(), size_t(1));
    EXPECT_EQ(records[0].changedSlots, std::vector<int>({0, 1}));
    MEMORYIMAGE kept;
    InitImage(kept);
    ASSERT_EQ(Store().Load(records[0].nId, kept), FILE_OK);
    EXPECT_TRUE(SameEntries(kept, seed, kKind));

    MEMORYIMAGE memory;
    world.ReadMemory(kPrinter, memory);
    EXPECT_EQ(PayloadOf(memory, kKind, 0), AddressEntry(0x44));
    EXPECT_EQ(PayloadOf(memory, kKind, 5), AddressEntry(0x45));
    EXPECT_FALSE(IsPresent(memory, kKind, 1));
}

TEST_F(PrinterBatch, AReadThatFailsBeforeTheBatchStopsItWithNothingSent)
{
    const struct {
        const char *knobs;
        LinkCode code;
    } cases[] = {
        {"[Printer]\nStatus=1\n", LINK_BUSY},                      // Open: the printer is printing
        {"[Fault]\nExchange=2\nBadCheckByte=1\n", LINK_BAD_CHECK}, // the directory, part way
        {"[Fault]\nExchange=5\nShortAnswer=3\n", LINK_FAILED},     // an entry, part way
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knobs);
        world.SetKnobs(kPrinter, c.knobs);
        CPrinterLink &link = world.Link(kKind);
        CPrinterBatch batch(link, nullptr, nullptr);
        bool ran = false;
        const LinkCode r = batch.Perform("delete", {0, 1}, [&](CPrinterLink &open, MEMORYIMAGE &) {
            ran = true;
            return open.DeleteEntry(0);
        });
        EXPECT_EQ(r, c.code);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(batch.Known()); // the caller keeps showing what it showed
        EXPECT_FALSE(link.IsOpen());
        EXPECT_FALSE(ExchangeTaken());
        EXPECT_TRUE(Store().List().empty());
        MEMORYIMAGE memory;
        world.ReadMemory(kPrinter, memory);
        EXPECT_TRUE(SameEntries(memory, seed, kKind));
    }
}

TEST_F(PrinterBatch, ASnapshotThatCannotBeKeptIsAskedAbout)
{
    // The snapshots folder cannot be made: a plain file stands where it belongs.
    WriteWholeFile(world.WorkDir() + "/snapshots", "in the way");
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn);
        CPrinterLink &link = world.Link(kKind);
        AnsweredQuestions questions(goOn);
        CPrinterBatch batch(link, &questions, nullptr);
        bool ran = false;
        const LinkCode r = batch.Perform("delete", {1}, [&](CPrinterLink &open, MEMORYIMAGE &) {
            ran = true;
            return open.DeleteEntry(1);
        });
        EXPECT_EQ(r, LINK_OK);
        ASSERT_EQ(questions.asked.size(), size_t(1));
        EXPECT_NE(questions.asked[0], FILE_OK);
        EXPECT_EQ(batch.SnapshotResult(), questions.asked[0]);
        EXPECT_EQ(batch.Declined(), !goOn);
        EXPECT_EQ(ran, goOn);
        EXPECT_TRUE(batch.Known());
        EXPECT_FALSE(link.IsOpen());
        MEMORYIMAGE memory;
        world.ReadMemory(kPrinter, memory);
        EXPECT_EQ(IsPresent(memory, kKind, 1), !goOn);
    }
}

TEST_F(PrinterBatch, AFailedReadBackKeepsWhatTheBatchKnowsAndTheSnapshotNamesEverySlot)
{
    CPrinterLink &link = world.Link(kKind);
    CPrinterBatch batch(link, nullptr, nullptr);
    ASSERT_EQ(batch.Begin("delete", {0, 1}), LINK_OK);
    ASSERT_TRUE(batch.IsOpen());
    EXPECT_EQ(batch.Run([](CPrinterLink &open, MEMORYIMAGE &printer) {
        const LinkCode d = open.DeleteEntry(1);
        if (d == LINK_OK)
            ClearEntry(printer, kKind, 1);
        return d;
    }),
              LINK_OK);
    // An exchange of the read-back is answered with a bad check byte (the emulated printer counts the
    // exchanges of the whole session: the read before the batch and the deletion come first).
    world.SetKnobs(kPrinter, "[Fault]\nExchange=8\nBadCheckByte=1\n");
    EXPECT_EQ(batch.Finish(), LINK_BAD_CHECK);
    EXPECT_FALSE(batch.ReadBack());
    EXPECT_FALSE(link.IsOpen());
    ASSERT_TRUE(batch.Known());
    EXPECT_EQ(PayloadOf(batch.Printer(), kKind, 0), AddressEntry(0x41));
    EXPECT_FALSE(IsPresent(batch.Printer(), kKind, 1));
    const std::vector<SnapshotRecord> records = Store().List();
    ASSERT_EQ(records.size(), size_t(1));
    EXPECT_EQ(records[0].changedSlots, std::vector<int>({0, 1}));
}
