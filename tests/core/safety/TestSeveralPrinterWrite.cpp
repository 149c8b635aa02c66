// One write to several printers: each printer gets its own session and snapshot, the used-slot rule
// holds on each, a printer that fails does not stop the ones after it, and the current printer stays
// the one the user chose.

#include "../link/LinkFixture.h"
#include "safety/CSeveralPrinterWrite.h"
#include "safety/CSnapshotStore.h"

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubo::test;

namespace {

constexpr int kKind = DATAKIND_ADDRESS;

} // namespace

TEST(SeveralPrinterWrite, EachPrinterInTurnAndAFailingOneDoesNotStopTheOthers)
{
    const struct {
        const char *what;
        UsedSlotRule rule;
        size_t cNotWritten;   // C's slot 2 is used
        uint8_t cSlot2Marker; // what C holds in slot 2 afterwards
    } cases[] = {
        {"skip used slots", UsedSlotRule::Skip, 1, 0x62},
        {"overwrite all", UsedSlotRule::OverwriteAll, 0, 0x42},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LinkWorld world;
        world.AddPrinter({"A", "ZENKOR ORBEL VX520"});
        world.AddPrinter({"B", "ZENKOR ORBEL VX420"});
        world.AddPrinter({"C", "ZENKOR ORBEL VX520"});
        world.SetKnobs("B", "[Printer]\nMemorySize=8\n"); // full: the first write fails
        MEMORYIMAGE seeded;
        InitImage(seeded);
        Put(seeded, kKind, 1, AddressEntry(0x62));
        world.SeedMemory("C", seeded);
        world.Link(kKind);
        CPrinterDiscovery &discovery = world.env->Discovery();
        discovery.ChoosePrinter("A");
        ASSERT_EQ(discovery.FindPrinters(), LINK_OK);

        MEMORYIMAGE source;
        InitImage(source);
        Put(source, kKind, 0, AddressEntry(0x41));
        Put(source, kKind, 1, AddressEntry(0x42));
        std::vector<std::string> started;
        CSeveralPrinterWrite writer(discovery, nullptr, nullptr);
        writer.SetStarting([&](const std::string &name) { started.push_back(name); });
        const std::vector<PrinterWriteOutcome> outcomes =
            writer.Write({"B", "A", "C"}, "transfer", {0, 1}, source, c.rule, nullptr);

        EXPECT_EQ(started, (std::vector<std::string>{"B", "A", "C"}));
        ASSERT_EQ(outcomes.size(), 3u);
        EXPECT_EQ(outcomes[0].strPrinter, "B");
        EXPECT_EQ(outcomes[0].nCode, LINK_MEMORY_FULL);
        EXPECT_TRUE(outcomes[0].bSent);
        EXPECT_TRUE(outcomes[0].written.empty());
        EXPECT_EQ(outcomes[1].nCode, LINK_OK);
        EXPECT_EQ(outcomes[1].written, (std::vector<int>{0, 1}));
        EXPECT_EQ(outcomes[2].nCode, LINK_OK);
        EXPECT_EQ(outcomes[2].nNotWritten, c.cNotWritten);

        MEMORYIMAGE memory;
        world.ReadMemory("A", memory);
        EXPECT_EQ(PayloadOf(memory, kKind, 1), AddressEntry(0x42));
        world.ReadMemory("B", memory);
        EXPECT_FALSE(AnyPresent(memory, kKind));
        world.ReadMemory("C", memory);
        EXPECT_EQ(PayloadOf(memory, kKind, 0), AddressEntry(0x41));
        EXPECT_EQ(PayloadOf(memory, kKind, 1), AddressEntry(c.cSlot2Marker));

        // Each written printer keeps its own snapshot; B's batch changed nothing and keeps none.
        EXPECT_EQ(CSnapshotStore(world.WorkDir(), "A").List().size(), 1u);
        EXPECT_EQ(CSnapshotStore(world.WorkDir(), "B").List().size(), 0u);
        EXPECT_EQ(CSnapshotStore(world.WorkDir(), "C").List().size(), 1u);
        EXPECT_EQ(world.app.m_strPrinterName, "A") << "the current printer is still the chosen one";
    }
}

// A printer that is switched off or gone is reported with the connection failure; nothing was sent.
TEST(SeveralPrinterWrite, APrinterThatDoesNotAnswerIsReportedWithNothingSent)
{
    LinkWorld world;
    world.AddPrinter({"A", "ZENKOR ORBEL VX520"});
    world.AddPrinter({"B", "ZENKOR ORBEL VX520"});
    world.SetKnobs("B", "[Printer]\nStatus=0\n");
    world.Link(kKind);
    MEMORYIMAGE source;
    InitImage(source);
    Put(source, kKind, 0, AddressEntry(0x41));
    CSeveralPrinterWrite writer(world.env->Discovery(), nullptr, nullptr);
    const auto outcomes =
        writer.Write({"B", "Gone", "A"}, "transfer", {0}, source, UsedSlotRule::Ask, nullptr);
    ASSERT_EQ(outcomes.size(), 3u);
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(outcomes[i].nCode, LINK_FAILED) << outcomes[i].strPrinter;
        EXPECT_FALSE(outcomes[i].bSent);
        EXPECT_EQ(outcomes[i].nNotWritten, 1u);
    }
    EXPECT_EQ(outcomes[2].nCode, LINK_OK);
    EXPECT_EQ(outcomes[2].written, std::vector<int>{0});
}

// Each printer gets the write its own model needs, whatever the current printer is: a VX420 gets the
// file entry converted and the glyph cut to its sizes while a VX520 is current (unconverted, the VX420
// refuses both).
TEST(SeveralPrinterWrite, EachPrinterGetsTheConversionOfItsOwnModel)
{
    LinkWorld world;
    world.AddPrinter({"A", "ZENKOR ORBEL VX520"});
    world.AddPrinter({"B", "ZENKOR ORBEL VX420"});
    world.Link(DATAKIND_FILE);
    CPrinterDiscovery &discovery = world.env->Discovery();
    discovery.ChoosePrinter("A");
    ASSERT_EQ(discovery.FindPrinters(), LINK_OK);
    // A file entry whose type-0 record has a tag outside the VX420's range.
    const Bytes file{0x01, 0x01, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01, 9, 0, 0, 0, 0x0D, 0x0A};
    for (const auto &[kind, data] :
         {std::pair{int(DATAKIND_FILE), file}, std::pair{int(DATAKIND_GLYPH), AllSizesGlyph()}}) {
        SCOPED_TRACE(kind);
        world.app.m_nKind = DATAKIND(kind);
        MEMORYIMAGE source;
        InitImage(source);
        Put(source, kind, 0, data);
        CSeveralPrinterWrite writer(discovery, nullptr, nullptr);
        const auto outcomes =
            writer.Write({"B", "A"}, "transfer", {0}, source, UsedSlotRule::OverwriteAll, nullptr);
        ASSERT_EQ(outcomes.size(), 2u);
        EXPECT_EQ(outcomes[0].nCode, LINK_OK);
        EXPECT_EQ(outcomes[0].written, std::vector<int>{0});
        EXPECT_EQ(outcomes[1].nCode, LINK_OK);
    }
}
