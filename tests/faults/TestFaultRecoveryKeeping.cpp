// Keeping unsaved work when the process is killed at any moment of it, or the disk is full: the record
// left is always the previous one or the new one, naming an image that is whole, and a full disk gives
// a result and changes nothing else.

#include "FaultInjection.h"
#include "TempDir.h"

#include "model/ZvdFile.h"
#include "safety/CRecoveryStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

std::unique_ptr<MEMORYIMAGE> ImageMarked(uint8_t marker, int copies)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    for (int i = 0; i < copies; ++i) {
        const uint8_t bytes[] = {0x02, 0x01, 0x82, marker, 0, 0, 0x0D, 0x0A};
        EXPECT_TRUE(SetEntryPayload(image->addresses[size_t(i)], bytes));
    }
    image->bModified = 1;
    image->strPath = "/somewhere/doc.zvd";
    return image;
}

// The marker of the left record's restored image, or 0 when there is not exactly one sound record.
uint8_t RestoredMarker(const std::string &folder, size_t &records)
{
    CRecoveryStore store(folder);
    const std::vector<RecoveryRecord> left = store.ListLeft();
    records = left.size();
    if (left.size() != 1 || left[0].damaged)
        return 0;
    auto into = std::make_unique<MEMORYIMAGE>();
    InitImage(*into);
    if (store.Restore(left[0].id, *into) != FILE_OK || !IsPresent(*into, DATAKIND_ADDRESS, 0))
        return 0;
    return into->addresses[0].Payload()[3];
}

TEST(RecoveryKeepingFaults, AKillAtAnyMomentLeavesThePreviousRecordOrTheNewOne)
{
    std::mt19937 random(20270103);
    for (int round = 0; round < 12; ++round) {
        TempDir dir;
        const std::string folder = CRecoveryStore::FolderIn(dir.Path().string());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CRecoveryStore store(folder);
            auto first = ImageMarked('a', 2000);
            auto second = ImageMarked('b', 2000);
            if (store.Keep(0, *first, DATAKIND_ADDRESS) != FILE_OK)
                _exit(1);
            for (int i = 0;; ++i) // killed at a random point: only what is left on disk counts
                static_cast<void>(store.Keep(0, i % 2 ? *first : *second, DATAKIND_ADDRESS));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        size_t records = 0;
        const uint8_t marker = RestoredMarker(folder, records);
        if (records == 0)
            continue; // killed before the first keeping was whole
        EXPECT_TRUE(marker == 'a' || marker == 'b') << "round " << round;
    }
}

TEST(RecoveryKeepingFaults, AFullDiskGivesAResultAndKeepsThePreviousRecord)
{
    if (!SyscallFaultsAvailable())
        GTEST_SKIP() << "no seccomp here";
    TempDir dir;
    const std::string folder = CRecoveryStore::FolderIn(dir.Path().string());
    ChildSetup setup;
    setup.faults = WritesFail(ENOSPC);
    // The child keeps a first image, then the faults go on (a second child) only for the second one:
    // the fault setup applies to a whole child, so the first keeping runs unfaulted in the same body.
    const ChildOutcome outcome = RunInChild({}, [&] {
        CRecoveryStore store(folder);
        auto first = ImageMarked('a', 50);
        if (store.Keep(0, *first, DATAKIND_ADDRESS) != FILE_OK)
            return std::string("first failed");
        const ChildOutcome inner = RunInChild(setup, [&] {
            auto second = ImageMarked('b', 50);
            const FileResult r = store.Keep(0, *second, DATAKIND_ADDRESS);
            const bool untouched = second->bModified == 1 && second->strPath == "/somewhere/doc.zvd";
            return std::to_string(r) + (untouched ? " untouched" : " changed");
        });
        return inner.report;
    });
    EXPECT_EQ(outcome.report, std::to_string(FILE_DISK_FULL) + " untouched");
    size_t records = 0;
    EXPECT_EQ(RestoredMarker(folder, records), 'a');
    EXPECT_EQ(records, 1u);
    // Only the record, its image and the lock: no staging file stays behind.
    EXPECT_EQ(FilesIn(folder).size(), 3u);
}

} // namespace
