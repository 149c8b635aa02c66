// Saving a document when the disk fills up, a flush or the final rename fails, the folder cannot take
// new files, or the process dies while writing. The previous file always survives byte for byte, no
// temporary file is left behind by a failure the program sees, the image stays marked modified with
// its path, and the user gets the file message of the code.

#include "FaultInjection.h"
#include "TempDir.h"

#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

std::unique_ptr<MEMORYIMAGE> ImageWith(const char *surname, int copies)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    InitImage(*image);
    const std::string sjis = Utf8ToCp932(surname).bytes;
    for (int i = 0; i < copies; ++i) {
        BuildAddressEntry(image->addresses[size_t(i % kAddressSlots)],
                          {"", sjis, Utf8ToCp932("東京都港区芝公園四丁目二番八号").bytes, "", "", sjis, ""});
        BuildNameEntry(image->names[size_t(i % kNameSlots)], {sjis, sjis, "", ""});
    }
    return image;
}

// Saves a modified image in the child and reports its code, its flags and path, and the message.
std::string SaveAndReport(const std::string &path)
{
    auto image = ImageWith("新しい", 100);
    image->bModified = 1;
    image->bUntitled = 1;
    image->strPath = "untitled";
    const int r = SaveImageFile(*image, path);
    std::ostringstream out;
    out << r << '|' << image->bModified << image->bUntitled << '|' << image->strPath << '|'
        << ReportFileError(r, true, "a.zvd");
    return out.str();
}

std::string Expected(int code)
{
    return std::to_string(code) + "|11|untitled|" + ReportFileError(code, true, "a.zvd");
}

class DocumentSaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.Path() / "docs";
        std::filesystem::create_directories(folder);
        path = (folder / "a.zvd").string();
        auto old = ImageWith("古い", 3);
        ASSERT_EQ(SaveImageFile(*old, path), FILE_OK);
        before = ReadWholeFile(path);
    }

    void ExpectPreviousFileAlone()
    {
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
    }

    TempDir dir;
    std::filesystem::path folder;
    std::string path;
    std::string before;
};

TEST_F(DocumentSaveFaults, FailuresKeepThePreviousFileTheFlagsAndShowTheirMessage)
{
    if (!SyscallFaultsAvailable())
        GTEST_SKIP() << "system call faults cannot be injected here";
    const struct {
        const char *what;
        std::vector<SyscallFault> faults;
        int code;
    } cases[] = {
        {"disk full while writing", WritesFail(ENOSPC), FILE_DISK_FULL},
        {"quota reached while writing", WritesFail(EDQUOT), FILE_DISK_FULL},
        {"hardware error while writing", WritesFail(EIO), FILE_ACCESS_ERROR},
        {"disk full when flushing", FlushesFail(ENOSPC), FILE_DISK_FULL},
        {"hardware error when flushing", FlushesFail(EIO), FILE_ACCESS_ERROR},
        {"the rename over the old file fails", RenamesFail(EIO), FILE_ACCESS_ERROR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ChildOutcome outcome = RunInChild({c.faults}, [this] { return SaveAndReport(path); });
        ASSERT_TRUE(outcome.exited) << outcome.report;
        EXPECT_EQ(outcome.report, Expected(c.code));
        ExpectPreviousFileAlone();
    }
    EXPECT_EQ(ReportFileError(FILE_DISK_FULL, true), "ディスク容量不足のため、保存できませんでした。");
}

TEST_F(DocumentSaveFaults, AFolderThatTakesNoNewFilesKeepsThePreviousFile)
{
    MakeLockedFolder(folder, "a.zvd", before);
    ChildSetup setup;
    setup.unprivileged = true;
    const ChildOutcome outcome = RunInChild(setup, [this] { return SaveAndReport(path); });
    ASSERT_TRUE(outcome.exited) << outcome.report;
    EXPECT_EQ(outcome.report, Expected(FILE_OPEN_FAILED));
    ExpectPreviousFileAlone();
}

// Killed by the file-size limit in the middle of the payloads: nothing could clean up, so the
// temporary file stays, hidden, beside a previous file that is whole and loads.
TEST_F(DocumentSaveFaults, AProcessKilledWhileWritingLeavesThePreviousFileWhole)
{
    ChildSetup setup;
    setup.fileSizeLimit = 2000;
    setup.killOnLimit = true;
    const ChildOutcome outcome = RunInChild(setup, [this] { return SaveAndReport(path); });
    EXPECT_EQ(outcome.signal, SIGXFSZ);
    EXPECT_EQ(ReadWholeFile(path), before);
    for (const std::string &name : FilesIn(folder))
        EXPECT_TRUE(name == "a.zvd" || name.rfind(".~zvd", 0) == 0) << name;

    auto loaded = std::make_unique<MEMORYIMAGE>();
    InitImage(*loaded);
    EXPECT_EQ(LoadImageFile(*loaded, path), FILE_OK);
    auto again = ImageWith("新しい", 100);
    EXPECT_EQ(SaveImageFile(*again, path), FILE_OK);
}

// Killed at any moment of repeated saves: the file is always one whole version, never a mixture.
TEST_F(DocumentSaveFaults, AKillAtAnyMomentLeavesOneWholeVersion)
{
    auto first = ImageWith("一番", 100);
    auto second = ImageWith("二番目の名前", 100);
    const std::string firstPath = dir.File("first.zvd");
    const std::string secondPath = dir.File("second.zvd");
    ASSERT_EQ(SaveImageFile(*first, firstPath), FILE_OK);
    ASSERT_EQ(SaveImageFile(*second, secondPath), FILE_OK);
    const std::string versions[] = {before, ReadWholeFile(firstPath), ReadWholeFile(secondPath)};

    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                SaveImageFile(i % 2 ? *second : *first, path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = ReadWholeFile(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1] || now == versions[2]) << "round " << round;
    }
}

} // namespace
