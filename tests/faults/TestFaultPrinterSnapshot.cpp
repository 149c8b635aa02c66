// nubo-tool changing the printer while the work folder's disk is full: the snapshot it keeps first
// cannot be written, so the batch stops before anything is sent, with the file message.

#include "../core/link/LinkFixture.h"
#include "FaultInjection.h"

#include "TempDir.h"
#include "model/FileErrors.h"
#include "safety/CSnapshotStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

using namespace nubo;
using namespace nubo::test;

namespace {

// Runs nubo-tool printer with args; reports "status|standard error".
std::string RunTool(const LinkWorld &world, std::vector<std::string> args)
{
    args.insert(args.begin(), {std::string(std::getenv("NUBO_BIN_DIR")) + "/nubo-tool", "printer"});
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = world.Dir().File("tool.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int status = -1;
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int raw = 0;
        if (::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw))
            status = WEXITSTATUS(raw);
    }
    posix_spawn_file_actions_destroy(&actions);
    return std::to_string(status) + "|" + ReadWholeFile(err);
}

} // namespace

TEST(PrinterSnapshotFaults, AFullDiskStopsTheBatchBeforeAnythingIsSent)
{
    if (!SyscallFaultsAvailable())
        GTEST_SKIP() << "system call faults cannot be injected here";
    LinkWorld world;
    world.AddPrinter({"ORBEL-1", "ZENKOR ORBEL VX520"});
    MEMORYIMAGE seeded;
    InitImage(seeded);
    Put(seeded, DATAKIND_ADDRESS, 2, AddressEntry(0x43));
    Put(seeded, DATAKIND_ADDRESS, 6, AddressEntry(0x47));
    world.SeedMemory("ORBEL-1", seeded);
    const std::string memory = world.StateDir() + "/ORBEL-1.zvd";
    const std::string before = ReadWholeFile(memory);
    const std::string source = world.Dir().File("source.zvd");
    ASSERT_EQ(SaveImageFile(seeded, source), 0);

    // Only flushes fail: the printer can still be read, but no file can be put in place.
    const std::string diskFull = ReportFileError(FILE_DISK_FULL, true);
    const struct {
        std::vector<std::string> args;
    } batches[] = {
        {{"delete", "--kind", "address", "--slots", "3,7"}},
        {{"write", "--kind", "address", source, "--overwrite", "all"}},
    };
    for (const auto &b : batches) {
        const ChildOutcome outcome =
            RunInChild({FlushesFail(ENOSPC)}, [&world, &b] { return RunTool(world, b.args); });
        ASSERT_TRUE(outcome.exited) << b.args[0];
        EXPECT_EQ(outcome.report.substr(0, 2), "1|") << outcome.report;
        EXPECT_NE(outcome.report.find(diskFull), std::string::npos) << outcome.report;
        EXPECT_NE(outcome.report.find("(-12)"), std::string::npos) << outcome.report;
        EXPECT_EQ(ReadWholeFile(memory), before) << b.args[0];
    }
    const std::string snapshots = world.Dir().File("data/ZENKOR/NUBO/snapshots/ORBEL-1");
    EXPECT_TRUE(!std::filesystem::exists(snapshots) || std::filesystem::is_empty(snapshots))
        << "nothing of a failed snapshot stays behind";

    // Without the fault the same delete goes through.
    EXPECT_EQ(RunTool(world, batches[0].args).substr(0, 2), "0|");
    EXPECT_NE(ReadWholeFile(memory), before);
}

// A snapshots folder the user may not write into is reported as a matter of rights, not as a file
// that was not found, and keeps what it held.
TEST(PrinterSnapshotFaults, AFolderWithoutRightsIsReportedAsSuch)
{
    TempDir dir;
    const CSnapshotStore probe(dir.Path().string(), "ORBEL-1");
    MakeLockedFolder(probe.Folder(), "index.txt", "# NUBO snapshots 2\n");
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    Put(*image, DATAKIND_ADDRESS, 2, AddressEntry(0x43));
    ChildSetup setup;
    setup.unprivileged = true;
    const ChildOutcome outcome = RunInChild(setup, [&dir, &image] {
        CSnapshotStore store(dir.Path().string(), "ORBEL-1");
        return std::to_string(store.Take(*image, DATAKIND_ADDRESS, "delete", {2}));
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, std::to_string(FILE_READ_ONLY));
    EXPECT_EQ(ReportFileError(FILE_READ_ONLY, true, probe.Folder()),
              ReportFileError(FILE_ACCESS_ERROR, true));
    EXPECT_EQ(FilesIn(probe.Folder()), std::vector<std::string>{"index.txt"});
}
