// Printer faults in the middle of a batch. Whatever goes wrong on the way to the printer, the PC side
// keeps every byte, the batch ends with the fault's code and message, and reading the printer back
// shows exactly what it holds, including an entry it stored although its answer was lost or garbled.

#include "LinkFixture.h"
#include "link/LinkErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

const char *const kPrinter = "ORBEL-FAULT";

// Every slot's present flag, group and payload.
std::vector<std::pair<uint16_t, Bytes>> Snapshot(const MEMORYIMAGE &image, int kind)
{
    std::vector<std::pair<uint16_t, Bytes>> slots;
    for (int i = 0; i < SlotCount(kind); ++i) {
        const MEMORYENTRY *e = GetEntry(image, kind, i);
        slots.emplace_back(e->bPresent ? e->wGroup : 0xFFFF, PayloadOf(image, kind, i));
    }
    return slots;
}

class PrinterFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DriverDir().empty()) << "NUBO_DRIVER_DIR is not set";
        world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
        // The printer already holds slot 4; the PC side has slots 1 to 4 to send.
        MEMORYIMAGE memory;
        InitImage(memory);
        Put(memory, DATAKIND_ADDRESS, 3, AddressEntry(0x44), 4);
        world.SeedMemory(kPrinter, memory);
        InitImage(pc);
        for (int i = 0; i < 4; ++i)
            Put(pc, DATAKIND_ADDRESS, i, AddressEntry(uint8_t(0x60 + i)), uint16_t(i + 1));
    }

    // Reads the whole address table back through a fresh link, as the view does after a batch.
    std::vector<std::pair<uint16_t, Bytes>> ReadBack()
    {
        world.SetKnobs(kPrinter, "");
        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        MEMORYIMAGE image;
        InitImage(image);
        std::vector<uint32_t> directory;
        EXPECT_EQ(link.Open(), 0);
        EXPECT_EQ(link.ReadDirectory(directory), 0);
        if (!directory.empty()) {
            EXPECT_EQ(link.ReadEntries(directory, image, nullptr), 0);
        }
        link.Close();
        return Snapshot(image, DATAKIND_ADDRESS);
    }

    std::vector<std::pair<uint16_t, Bytes>> PrinterHolds()
    {
        MEMORYIMAGE memory;
        world.ReadMemory(kPrinter, memory);
        return Snapshot(memory, DATAKIND_ADDRESS);
    }

    LinkWorld world;
    MEMORYIMAGE pc;
};

// Exchanges of the batch below: find 1, write 1, find 2, write 2, find 3, write 3, find 4, write 4.
TEST_F(PrinterFaults, AFaultMidBatchKeepsThePcSideAndTheReadBackShowsThePrinter)
{
    const struct {
        const char *knobs;
        int code;
        std::vector<int> reported; // slots the batch reports as written
        std::vector<int> stored;   // slots the printer really took from the PC side
    } cases[] = {
        {"[Fault]\nExchange=4\nAnswerStatus=3\n", 3, {0}, {0}},
        {"[Fault]\nExchange=4\nResultA=255\n", LINK_MEMORY_FULL, {0}, {0}},
        {"[Fault]\nExchange=4\nResultA=254\n", LINK_UNSUPPORTED, {0}, {0}},
        // The answer is garbled or cut after the printer stored the entry.
        {"[Fault]\nExchange=4\nBadCheckByte=1\n", LINK_BAD_CHECK, {0}, {0, 1}},
        {"[Fault]\nExchange=4\nBadMarker=1\n", LINK_BAD_MARKER, {0}, {0, 1}},
        {"[Fault]\nExchange=4\nShortAnswer=20\n", LINK_FAILED, {0}, {0, 1}},
        // A find-next that fails stops the batch before its write.
        {"[Fault]\nExchange=5\nAnswerStatus=104\n", LINK_STATUS_PROTOCOL, {0, 1}, {0, 1}},
        // Room for the printer's own entry and two more (each address entry takes 20 bytes).
        {"[Printer]\nMemorySize=60\n", LINK_MEMORY_FULL, {0, 1}, {0, 1}},
    };
    const auto pcBefore = Snapshot(pc, DATAKIND_ADDRESS);
    const auto printerBefore = PrinterHolds();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.knobs);
        MEMORYIMAGE fresh;
        InitImage(fresh);
        Put(fresh, DATAKIND_ADDRESS, 3, AddressEntry(0x44), 4);
        world.SeedMemory(kPrinter, fresh);
        world.SetKnobs(kPrinter, c.knobs);

        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        ASSERT_EQ(link.Open(), 0);
        std::vector<int> indices = {0, 1, 2, 3};
        const int r = link.WriteEntries(indices, pc, nullptr, nullptr);
        link.Close();
        EXPECT_EQ(r, c.code);
        EXPECT_FALSE(LinkErrorText(r).empty());
        EXPECT_EQ(indices, c.reported);
        EXPECT_EQ(Snapshot(pc, DATAKIND_ADDRESS), pcBefore);

        auto expected = printerBefore;
        for (int i : c.stored)
            expected[size_t(i)] = {uint16_t(i + 1), AddressEntry(uint8_t(0x60 + i))};
        EXPECT_EQ(PrinterHolds(), expected);
        EXPECT_EQ(ReadBack(), expected);
    }
}

TEST_F(PrinterFaults, FaultMessagesNameTheirCause)
{
    EXPECT_EQ(LinkErrorText(LINK_MEMORY_FULL), "「ORBEL」ＰＲＯ本体の登録メモリが不足です。");
    EXPECT_EQ(LinkErrorText(3), "通信中にエラーが発生しました。(3)");
    EXPECT_EQ(LinkErrorText(LINK_BAD_CHECK), "通信中にエラーが発生しました。(102)");
    EXPECT_EQ(LinkErrorText(LINK_FAILED).rfind("「ORBEL」ＰＲＯ本体と通信に失敗しました。\n", 0), 0u);
}

// A fault while the printer's entries are read leaves the PC side alone; a second read gets them all.
TEST_F(PrinterFaults, AFaultWhileReadingLeavesThePcSideAndASecondReadGetsEverything)
{
    MEMORYIMAGE memory;
    InitImage(memory);
    for (int i : {0, 5, 9})
        Put(memory, DATAKIND_ADDRESS, i, AddressEntry(uint8_t(0x50 + i)), uint16_t(i % 10));
    world.SeedMemory(kPrinter, memory);
    const auto pcBefore = Snapshot(pc, DATAKIND_ADDRESS);

    // Exchanges: four finds (the last finds nothing), then the reads of slots 1, 6 and 10.
    world.SetKnobs(kPrinter, "[Fault]\nExchange=6\nShortAnswer=44\n");
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(link.Open(), 0);
    std::vector<uint32_t> directory;
    ASSERT_EQ(link.ReadDirectory(directory), 0);
    MEMORYIMAGE printerSide;
    InitImage(printerSide);
    EXPECT_EQ(link.ReadEntries(directory, printerSide, nullptr), LINK_BAD_MARKER);
    link.Close();
    EXPECT_EQ(PayloadOf(printerSide, DATAKIND_ADDRESS, 0), AddressEntry(0x50));
    EXPECT_FALSE(IsPresent(printerSide, DATAKIND_ADDRESS, 5));
    EXPECT_EQ(Snapshot(pc, DATAKIND_ADDRESS), pcBefore);
    EXPECT_EQ(ReadBack(), Snapshot(memory, DATAKIND_ADDRESS));
}

// A program that hosts the printer library and never touched the file-size signal: a printer memory
// that would grow past the file-size limit fails its save with a link error, and the program lives. A
// host with a handler of its own keeps it.
TEST_F(PrinterFaults, AMemoryPastTheFileSizeLimitFailsAndTheHostLives)
{
    MEMORYIMAGE full;
    InitImage(full);
    for (int i = 1; i < kAddressSlots; ++i)
        Put(full, DATAKIND_ADDRESS, i, AddressEntry(0x70));
    world.SeedMemory(kPrinter, full);
    const auto printerBefore = PrinterHolds();
    ASSERT_GT(std::filesystem::file_size(world.StateDir() + "/" + kPrinter + ".zvd"), 3000u);

    static volatile sig_atomic_t handled = 0;
    for (const bool ownHandler : {false, true}) {
        SCOPED_TRACE(ownHandler ? "own handler" : "default action");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            struct sigaction action {};
            action.sa_handler = ownHandler ? [](int) { handled = 1; } : SIG_DFL;
            sigaction(SIGXFSZ, &action, nullptr);
            const rlimit limit{2000, 2000};
            setrlimit(RLIMIT_FSIZE, &limit);
            CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
            if (link.Open() != 0)
                _exit(3);
            std::vector<int> indices = {0};
            const int r = link.WriteEntries(indices, pc, nullptr, nullptr);
            link.Close();
            struct sigaction now {};
            sigaction(SIGXFSZ, nullptr, &now);
            const bool kept = ownHandler ? now.sa_handler == action.sa_handler && handled : true;
            _exit(r != 0 && !LinkErrorText(r).empty() && kept ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(PrinterHolds(), printerBefore);
    }
}

} // namespace
