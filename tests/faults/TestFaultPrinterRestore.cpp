// A restore killed or cut off by the printer at any point: it goes slot by slot, so at every moment at
// most one slot holds neither what it held before the restore nor what the snapshot holds.

#include "../core/link/LinkFixture.h"
#include "FaultInjection.h"

#include "link/LinkProgress.h"
#include "safety/SnapshotRestore.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace nubo;
using namespace nubo::test;

namespace {

const char *const kPrinter = "ORBEL-1";
constexpr int kSlots = 5;

// Ends the process, as a kill does, at the given step of the batch.
class KillAtStep : public LinkProgress {
public:
    explicit KillAtStep(int step) : m_nKillAt(step) {}
    void SetRange(int) override {}
    int GetPos() const override { return m_nPos; }
    void Step() override
    {
        if (++m_nPos == m_nKillAt)
            ::raise(SIGKILL);
    }
    void Hide() override {}
    void Show() override {}

private:
    int m_nKillAt;
    int m_nPos = 0;
};

class PrinterRestoreFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DriverDir().empty()) << "NUBO_DRIVER_DIR is not set";
        world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
        // Each slot differs between the snapshot and the printer: held by both (delete, then write),
        // only in the snapshot (write), only on the printer (delete).
        InitImage(saved);
        InitImage(before);
        for (int i : {0, 1, 3, 4})
            Put(saved, DATAKIND_ADDRESS, i, AddressEntry(uint8_t(0x41 + i)), uint16_t(i + 1));
        for (int i : {0, 1, 2, 4})
            Put(before, DATAKIND_ADDRESS, i, AddressEntry(uint8_t(0x61 + i)), uint16_t(i + 1));
    }

    // Runs the restore of every slot in a child; "done <code>" when it came to an end.
    ChildOutcome Restore(int killAt)
    {
        world.SeedMemory(kPrinter, before);
        return RunInChild({}, [this, killAt] {
            CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
            if (link.Open() != LINK_OK)
                return std::string("no link");
            KillAtStep progress(killAt);
            std::vector<int> slots = {0, 1, 2, 3, 4};
            const LinkCode r = RestoreSnapshotSlots(link, saved, before, DATAKIND_ADDRESS, slots, &progress);
            link.Close();
            return "done " + std::to_string(r);
        });
    }

    // The slots the printer holds that are neither as before nor as in the snapshot.
    std::vector<int> InBetween()
    {
        world.SetKnobs(kPrinter, "");
        MEMORYIMAGE now;
        world.ReadMemory(kPrinter, now);
        std::vector<int> slots;
        for (int i = 0; i < kSlots; ++i) {
            if (!SameEntry(now.addresses[size_t(i)], before.addresses[size_t(i)]) &&
                !SameEntry(now.addresses[size_t(i)], saved.addresses[size_t(i)]))
                slots.push_back(i);
        }
        return slots;
    }

    LinkWorld world;
    MEMORYIMAGE saved;
    MEMORYIMAGE before;
};

} // namespace

TEST_F(PrinterRestoreFaults, AKillAtAnyStepLeavesAtMostOneSlotInBetween)
{
    int step = 1;
    for (;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        const ChildOutcome outcome = Restore(step);
        EXPECT_LE(InBetween().size(), 1u);
        if (outcome.signal != SIGKILL) {
            EXPECT_EQ(outcome.report, "done 0");
            break;
        }
    }
    EXPECT_GT(step, 5) << "every delete and every write is a step";
    EXPECT_TRUE(InBetween().empty());
}

TEST_F(PrinterRestoreFaults, APrinterFaultAtAnyExchangeLeavesAtMostOneSlotInBetween)
{
    // A refused request, and an answer garbled after the printer did what was asked.
    for (const char *fault : {"AnswerStatus=3", "BadCheckByte=1"}) {
        for (int exchange = 1;; ++exchange) {
            SCOPED_TRACE(std::string(fault) + " at exchange " + std::to_string(exchange));
            world.SetKnobs(kPrinter, "[Fault]\nExchange=" + std::to_string(exchange) + "\n" + fault + "\n");
            const ChildOutcome outcome = Restore(0);
            ASSERT_TRUE(outcome.exited);
            EXPECT_LE(InBetween().size(), 1u);
            if (outcome.report == "done 0")
                break;
            ASSERT_LT(exchange, 40) << outcome.report;
        }
    }
}
