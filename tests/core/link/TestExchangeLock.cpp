// Programs of one user that talk to the printer at the same time: each connection owns the work
// folder's request and answer files from Open to Close, a second one waits for it, reports the printer
// busy when the first keeps it too long, and never removes files that are not its own.

#include "LinkFixture.h"
#include "link/CExchangeLock.h"
#include "link/CPrinterUtility.h"
#include "link/LinkErrorText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

const char *const kPrinter = "ORBEL-1";

class ExchangeLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(DriverDir().empty()) << "NUBO_DRIVER_DIR is not set";
        world.AddPrinter({kPrinter, "ZENKOR ORBEL VX520"});
    }

    // What one program does in each of its sessions: open, write its own slot, list the printer, read
    // its slot back, close. The number of sessions that failed.
    int RunSessions(int program, int sessions)
    {
        CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
        MEMORYIMAGE pc;
        InitImage(pc);
        int failures = 0;
        for (int s = 0; s < sessions; ++s) {
            const int slot = program * 10 + s % 10;
            const Bytes mine = AddressEntry(uint8_t(0x40 + program));
            Put(pc, DATAKIND_ADDRESS, slot, mine);
            int r = link.Open();
            std::vector<int> indices = {slot};
            std::vector<uint32_t> directory;
            Bytes back;
            if (r == 0)
                r = link.WriteEntries(indices, pc, nullptr, nullptr);
            if (r == 0)
                r = link.ReadDirectory(directory);
            if (r == 0)
                r = link.ReadEntry(slot + 1, back);
            if (r == 0 && back != mine)
                r = 1000; // another program's data came back
            link.Close();
            if (r != 0) {
                std::cerr << "program " << program << " session " << s << ": " << r << '\n';
                ++failures;
            }
            // A program does something else between two sessions (a user's next command, a new run of a
            // script), which gives a waiting program its turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 5 * program));
        }
        return failures;
    }

    LinkWorld world;
};

} // namespace

TEST_F(ExchangeLock, ProgramsTalkingToThePrinterAtOnceAllSucceed)
{
    constexpr int kPrograms = 2;
    constexpr int kSessions = 20;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(RunSessions(p, kSessions) == 0 ? 0 : 1);
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program's sessions failed";
    }
    MEMORYIMAGE memory;
    world.ReadMemory(kPrinter, memory);
    for (int p = 0; p < kPrograms; ++p) {
        for (int s = 0; s < 10; ++s)
            EXPECT_EQ(PayloadOf(memory, DATAKIND_ADDRESS, p * 10 + s), AddressEntry(uint8_t(0x40 + p)));
    }
    EXPECT_FALSE(std::filesystem::exists(world.WorkDir() + "/REQORBELDATA.DAT"));
    EXPECT_FALSE(std::filesystem::exists(world.WorkDir() + "/ANSORBELDATA.DAT"));
}

TEST_F(ExchangeLock, ASecondProgramWaitsThenReportsBusyAndLeavesTheFirstsFiles)
{
    MEMORYIMAGE pc;
    InitImage(pc);
    Put(pc, DATAKIND_ADDRESS, 0, AddressEntry(0x41));
    CPrinterLink &first = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(first.Open(), 0);
    ASSERT_EQ(first.WriteSlot(0, pc), 0);
    const std::string request = world.WorkDir() + "/REQORBELDATA.DAT";
    ASSERT_TRUE(std::filesystem::exists(request)); // the first program's, until it closes

    OtherProgram second(world.app);
    EXPECT_EQ(second.link->Open(), LINK_BUSY);
    EXPECT_FALSE(second.link->IsOpen());
    EXPECT_EQ(LinkErrorText(LINK_BUSY), "「ORBEL」ＰＲＯ本体が印刷中のため通信できません。\n"
                                        "印刷終了後、もう一度実行してください。");
    second.link->Close();
    EXPECT_TRUE(std::filesystem::exists(request));

    // The first one still talks to the printer undisturbed.
    Bytes back;
    EXPECT_EQ(first.ReadEntry(1, back), 0);
    EXPECT_EQ(back, AddressEntry(0x41));
    first.Close();
    EXPECT_FALSE(std::filesystem::exists(request));
}

TEST_F(ExchangeLock, ASecondProgramGetsThePrinterWhenTheFirstClosesInTime)
{
    CPrinterLink &first = world.Link(DATAKIND_ADDRESS);
    ASSERT_EQ(first.Open(), 0);
    OtherProgram second(world.app);
    std::thread closer([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.Close();
    });
    const int r = second.link->Open();
    closer.join();
    EXPECT_EQ(r, 0);
    int number = -1;
    int group = -1;
    EXPECT_EQ(second.link->FindNextEntry(1, number, group), 0);
    second.link->Close();

    // Once nobody holds the exchange, a link that never opened clears what a crashed program left.
    WriteWholeFile(world.WorkDir() + "/ANSORBELDATA.DAT", "left over");
    second.link->Close();
    EXPECT_FALSE(std::filesystem::exists(world.WorkDir() + "/ANSORBELDATA.DAT"));
}

TEST_F(ExchangeLock, ALockFileThatIsNoPlainFileRefusesTheConnection)
{
    std::filesystem::create_directory(world.WorkDir() + "/" + CExchangeLock::kLockFileName);
    CPrinterLink &link = world.Link(DATAKIND_ADDRESS);
    EXPECT_EQ(link.Open(), LINK_FAILED);
    EXPECT_FALSE(link.IsOpen());
}
