/*
 * Checks the life of a CTempFile and the clean-up of those left behind. A name consists of the
 * prefix, the user id, the process id and a six-character suffix, and the writer holds a lock
 * while it uses the file. RemoveStale has to weigh name, owner, age and lock together, so the
 * tests vary these one at a time and set file times back instead of waiting.
 */
#include "app/CTempFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using nubo::CTempFile;
using nubo::test::TempDir;

// Builds the part of the name that ties a file to the current user; the caller adds process id and
// suffix.
std::string Own(const std::string &rest)
{
    return std::string(CTempFile::kPrefix) + std::to_string(geteuid()) + "-" + rest;
}

// Returns void because the ASSERT macros need it. A failed one ends only this helper, not the
// calling test.
void Touch(const std::string &path, int64_t age)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

// Works by path, so it also ages a folder, which Touch could not open for writing.
void SetAge(const std::string &path, int64_t age)
{
    const timespec times[2] = {{time(nullptr) - age, 0}, {time(nullptr) - age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Uses lstat, so a link counts as present even if its target is gone.
bool Exists(const std::string &path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

TEST(CTempFile, MadeNewEmptyPrivateLockedAndNamedForItsWriter)
{
    TempDir dir;
    CTempFile a, b;
    ASSERT_EQ(a.Create(dir.Path(), 0600), 0);
    ASSERT_EQ(b.Create(dir.Path(), 0600), 0);
    EXPECT_NE(a.Path(), b.Path());
    const std::string name = std::filesystem::path(a.Path()).filename().string();
    // The dash after the process id matters: without it, 12 would also match a name made by
    // process 123.
    EXPECT_EQ(name.rfind(Own(std::to_string(getpid()) + "-"), 0), 0u) << name;
    EXPECT_TRUE(CTempFile::IsTempName(name, geteuid()));
    struct stat st {};
    ASSERT_EQ(stat(a.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Held: even when it is old, nothing removes it.
    SetAge(a.Path(), 3600);
    EXPECT_EQ(CTempFile::RemoveStale(dir.Path()), 0);
    EXPECT_TRUE(Exists(a.Path()));
    // Copied first, so the check does not depend on what Path() returns after Remove.
    const std::string path = a.Path();
    a.Remove();
    EXPECT_FALSE(Exists(path));
    EXPECT_NE(CTempFile().Create(dir.File("gone"), 0600), 0);
}

TEST(CTempFile, TheTemporaryFolderIsTmpdirElseTmp)
{
    const char *old = std::getenv("TMPDIR");
    // A copy, since the setenv calls below may invalidate the old pointer. Later that pointer only
    // tells whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/x//", 1);
    EXPECT_EQ(CTempFile::TempFolder(), "/var/x");
    // An empty value counts as unset.
    setenv("TMPDIR", "", 1);
    EXPECT_EQ(CTempFile::TempFolder(), "/tmp");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Which files a clean-up removes: only the program's own temporaries of this user, left by no live
// writer, a minute old or older.
TEST(CTempFile, RemoveStaleTakesOnlyOwnOldUnheldTemporaries)
{
    struct Case {
        std::string name;
        int64_t age;
        bool removed;
    };
    const std::string pid = std::to_string(getpid() + 1);
    // Process 1 is running on any live system, yet its file is expected to go: the lock decides
    // whether a writer is alive, not the process id in the name. The entry aged 60 sits on the
    // limit and can only grow older before the clean-up runs.
    const Case cases[] = {
        {Own(pid + "-abc123"), 61, true},
        {Own(pid + "-abc124"), 60, true},
        {Own(pid + "-abc125"), 30, false}, // young: its writer may not have locked it yet
        {Own("1-z9z9z9"), 3600, true},     // another process's, dead
        {std::string(CTempFile::kPrefix) + std::to_string(geteuid() + 1) + "-1-abc123", 3600, false},
        {Own(pid + "-abc12"), 3600, false},  // not the shape: suffix too short
        {Own(pid + "-ABC123"), 3600, false}, // not the shape: letters the program never uses
        {Own(pid + "-abc123.zip"), 3600, false},
        {Own("x-abc123"), 3600, false},
        {".~nubo-abcdefgh", 3600, false}, // an older name nobody can tell apart
        {std::string(CTempFile::kKeptPrefix) + std::to_string(geteuid()) + "-1-abc123", 3600, false},
        {".~lock.a.zvd#", 3600, false},
        {"~Gxab12cd", 3600, false},
        {"a.zvd", 3600, false},
    };
    TempDir dir;
    for (const Case &c : cases)
        Touch(dir.File(c.name), c.age);
    // Old and correctly named, so only its lock protects it.
    CTempFile held;
    ASSERT_EQ(held.Create(dir.Path(), 0600), 0);
    SetAge(held.Path(), 3600);
    // A folder of the same name is never a temporary.
    ASSERT_EQ(mkdir(dir.File(Own("2-folder")).c_str(), 0700), 0);
    SetAge(dir.File(Own("2-folder")), 3600);

    // Counted from the table, so a new case needs no second edit.
    int expected = 0;
    for (const Case &c : cases)
        expected += c.removed ? 1 : 0;
    EXPECT_EQ(CTempFile::RemoveStale(dir.Path()), expected);
    for (const Case &c : cases)
        EXPECT_EQ(Exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(Exists(held.Path()));
    EXPECT_TRUE(Exists(dir.File(Own("2-folder"))));
    // A missing folder means nothing to remove, not an error.
    EXPECT_EQ(CTempFile::RemoveStale(dir.File("gone")), 0);
}

TEST(CTempFile, AnotherUsersFileOfTheOwnNameSurvives)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file away takes root";
    TempDir dir;
    // The name carries the current user's id while the chown below changes the owner, so the name
    // alone must not be enough for removal.
    const std::string path = dir.File(Own("1-abc123"));
    Touch(path, 3600);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    EXPECT_EQ(CTempFile::RemoveStale(dir.Path()), 0);
    EXPECT_TRUE(Exists(path));
}

} // namespace
