// Saving a document when the disk fills up, a flush or the final rename fails, or the process dies
// while writing: the previous file survives byte for byte, no temporary file is left behind by a
// failure the program sees, the image stays marked modified with its path, and the user gets the file
// message of the code. A folder that takes no new files gets the file written in place, and a saved
// file keeps its owner, group and mode whoever saves it.

#include "FaultInjection.h"
#include "TempDir.h"

#include "app/CTempFile.h"
#include "link/DocumentSave.h"
#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "model/ZvdFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

constexpr uid_t kNobody = 65534;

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
std::string SaveAndReport(const std::string &path,
                          std::unique_ptr<MEMORYIMAGE> image = ImageWith("新しい", 100))
{
    image->bModified = 1;
    image->bUntitled = 1;
    image->strPath = "untitled";
    const int r = SaveImageFile(*image, path);
    std::ostringstream out;
    out << r << '|' << image->bModified << image->bUntitled << '|' << image->strPath << '|'
        << ReportFileError(r, true, "a.zvd");
    return out.str();
}

// The bytes a save of this image writes.
std::string SavedBytes(MEMORYIMAGE &image)
{
    TempDir scratch;
    EXPECT_EQ(SaveImageFile(image, scratch.File("x.zvd")), FILE_OK);
    return ReadWholeFile(scratch.File("x.zvd"));
}

ino_t InodeOf(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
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
        // The work folder of the program, which the child may use as another user too.
        const std::filesystem::path share = dir.Path() / "share";
        std::filesystem::create_directories(share);
        std::filesystem::permissions(share, std::filesystem::perms::all);
        setenv("XDG_DATA_HOME", share.c_str(), 1);
        workFolder = share / "ZENKOR" / "NUBO";
        std::filesystem::create_directories(workFolder);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(workFolder.c_str(), kNobody, kNobody), 0);
        }
        path = (folder / "a.zvd").string();
        auto old = ImageWith("古い", 3);
        ASSERT_EQ(SaveImageFile(*old, path), FILE_OK);
        before = ReadWholeFile(path);
    }

    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    void ExpectPreviousFileAlone()
    {
        EXPECT_EQ(ReadWholeFile(path), before);
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
    }

    TempDir dir;
    std::filesystem::path folder;
    std::filesystem::path workFolder;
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

// The folder takes no new files, but the file may be written: it is written in place, its old bytes
// kept in the work folder only while that lasts. When the writing fails (here the file cannot be cut
// to its new, shorter length), the old bytes are put back.
TEST_F(DocumentSaveFaults, AFolderThatTakesNoNewFilesIsWrittenInPlace)
{
    const std::string expected = SavedBytes(*ImageWith("新しい", 100));
    MakeLockedFolder(folder, "a.zvd", before);
    const ino_t inode = InodeOf(path);
    ChildSetup setup;
    setup.unprivileged = true;
    ChildOutcome outcome = RunInChild(setup, [this] { return SaveAndReport(path); });
    ASSERT_TRUE(outcome.exited) << outcome.report;
    EXPECT_EQ(outcome.report, "0|00|" + path + "|");
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
    EXPECT_TRUE(FilesIn(workFolder).empty());

    if (!SyscallFaultsAvailable())
        GTEST_SKIP() << "system call faults cannot be injected here";
    setup.faults = {{SYS_ftruncate, EIO, true}};
    outcome = RunInChild(setup, [this] { return SaveAndReport(path, ImageWith("短い", 1)); });
    ASSERT_TRUE(outcome.exited) << outcome.report;
    EXPECT_EQ(outcome.report, Expected(FILE_ACCESS_ERROR));
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
    EXPECT_TRUE(FilesIn(workFolder).empty());
}

// Without a work folder, a folder that takes no new files cannot be saved into at all: the message
// names the file and says that access was refused (not that the file is missing), and the old file
// keeps its bytes.
TEST_F(DocumentSaveFaults, WithoutAWorkFolderARefusedSaveNamesTheFileAndTheAccess)
{
    MakeLockedFolder(folder, "a.zvd", before);
    const std::string notAFolder = (dir.Path() / "plain-file").string();
    WriteWholeFile(notAFolder, "");
    setenv("XDG_DATA_HOME", (notAFolder + "/share").c_str(), 1); // no folder can be made there
    ChildSetup setup;
    setup.unprivileged = true;
    for (const char *name : {"a.zvd", "new.zvd"}) {
        SCOPED_TRACE(name);
        const ChildOutcome outcome =
            RunInChild(setup, [&] { return SaveAndReport((folder / name).string()); });
        ASSERT_TRUE(outcome.exited) << outcome.report;
        EXPECT_EQ(outcome.report, Expected(FILE_ACCESS_DENIED));
        ExpectPreviousFileAlone();
    }
    EXPECT_EQ(ReportFileError(FILE_ACCESS_DENIED, true, "a.zvd"), "a.zvdにアクセスできませんでした。");
}

// A saved file keeps its owner, group and mode, whoever saves it: root saving a user's document, or a
// user saving a file of root's that the user may write, in a folder where a new file would be the
// user's own.
TEST_F(DocumentSaveFaults, ASavedFileKeepsItsOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other users are made as root";
    const std::string expected = SavedBytes(*ImageWith("新しい", 100));
    const struct {
        const char *what;
        uid_t owner;
        mode_t mode;
        bool byUser;
    } cases[] = {
        {"root saves a user's file", kNobody, 0640, false},
        {"a user saves root's file", 0, 0666, true},
    };
    MakeLockedFolder(folder, "a.zvd", before);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(path, before);
        ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        ChildSetup setup;
        setup.unprivileged = c.byUser;
        const ChildOutcome outcome = RunInChild(setup, [this] { return SaveAndReport(path); });
        ASSERT_TRUE(outcome.exited) << outcome.report;
        EXPECT_EQ(outcome.report, "0|00|" + path + "|");
        EXPECT_EQ(ReadWholeFile(path), expected);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.owner);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
    }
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
    const std::vector<std::string> left = FilesIn(folder);
    EXPECT_EQ(left.size(), 2u);
    for (const std::string &name : left)
        EXPECT_TRUE(name == "a.zvd" || CTempFile::IsTempName(name, geteuid())) << name;

    auto loaded = std::make_unique<MEMORYIMAGE>();
    InitImage(*loaded);
    EXPECT_EQ(LoadImageFile(*loaded, path), FILE_OK);
    // The next save into the folder removes what the killed one left, once it is a minute old.
    auto again = ImageWith("新しい", 100);
    EXPECT_EQ(SaveImageFile(*again, path), FILE_OK);
    EXPECT_EQ(FilesIn(folder), left);
    for (const std::string &name : left) {
        const timespec when{time(nullptr) - 61, 0};
        const timespec times[2] = {when, when};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    EXPECT_EQ(SaveImageFile(*again, path), FILE_OK);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"a.zvd"});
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
            for (int i = 0;; ++i) // killed at a random point: only what is left on disk counts
                static_cast<void>(SaveImageFile(i % 2 ? *second : *first, path));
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
