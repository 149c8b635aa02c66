// Replacing a file whose name is not all there is to it: a file with several hard links, a failure
// while such a file is written in place, and a user's file saved by root.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EntryFixtures.h"
#include "TempDir.h"
#include "app/CGxFile.h"
#include "app/ProcessSignals.h"
#include "link/DocumentSave.h"
#include "model/CReplacementFile.h"
#include "model/ZvdFile.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

constexpr uid_t kNobody = 65534;

struct stat StatOf(const std::string &path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

size_t EntriesIn(const std::filesystem::path &folder)
{
    if (!std::filesystem::exists(folder))
        return 0;
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class ReplacementFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.Path() / "docs";
        std::filesystem::create_directory(folder);
        setenv("XDG_DATA_HOME", dir.File("share").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    std::filesystem::path WorkFolder() const { return dir.Path() / "share" / "ZENKOR" / "NUBO"; }
    std::string Doc(const char *name) const { return (folder / name).string(); }

    TempDir dir;
    std::filesystem::path folder;
};

// A new file in its place would part this name from the others: every name sees the new contents,
// the file keeps its mode, and nothing is left in the folder or in the work folder.
TEST_F(ReplacementFile, AFileWithSeveralLinksIsWrittenInPlaceUnderEveryName)
{
    const std::string path = Doc("a.zvd");
    const std::string other = Doc("b.zvd");
    WriteWholeFile(path, "old bytes");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const ino_t inode = StatOf(path).st_ino;

    auto image = std::make_unique<MEMORYIMAGE>();
    test::FillSampleImage(*image);
    ASSERT_EQ(SaveImageFile(*image, path), 0);
    EXPECT_EQ(ReadWholeFile(other), ReadWholeFile(path));
    auto loaded = std::make_unique<MEMORYIMAGE>();
    EXPECT_EQ(LoadImageFile(*loaded, other), 0);
    EXPECT_TRUE(AnyPresent(*loaded, DATAKIND_GLYPH));
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, inode);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(folder), 2u);
    EXPECT_EQ(EntriesIn(WorkFolder()), 0u);
}

// The copy into the file fails part-way (the file-size limit, with the programs' own signal setting):
// the old bytes are written back under every name and the kept copy is removed.
TEST_F(ReplacementFile, AFailedWriteInPlacePutsTheOldBytesBack)
{
    const std::string path = Doc("a.zvd");
    const std::string other = Doc("b.zvd");
    WriteWholeFile(path, "old bytes");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    CReplacementFile target;
    ASSERT_TRUE(target.Create(path));
    WriteWholeFile(target.Path(), std::string(8000, 'n'));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        IgnoreFileSizeSignal();
        const rlimit limit{4000, 4000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool committed = target.Commit();
        _exit(committed ? 1 : target.GetLastFileError() == FILEERR_DISK_FULL ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: committed, 2: another cause than a full disk";
    EXPECT_EQ(ReadWholeFile(path), "old bytes");
    EXPECT_EQ(ReadWholeFile(other), "old bytes");
    EXPECT_EQ(EntriesIn(WorkFolder()), 0u);
    target.Discard();
    EXPECT_EQ(EntriesIn(folder), 2u);
}

// Run as root, saving a user's document must not make root its owner.
TEST_F(ReplacementFile, RootKeepsTheOwnerGroupAndModeOfAUsersFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may save another user's file";
    const std::string path = Doc("a.zvd");
    WriteWholeFile(path, "old bytes");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    auto image = std::make_unique<MEMORYIMAGE>();
    test::FillSampleImage(*image);
    ASSERT_EQ(SaveImageFile(*image, path), 0);
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(ReadWholeFile(path), "old bytes");
    EXPECT_EQ(EntriesIn(folder), 1u);
}

} // namespace
} // namespace nubo
