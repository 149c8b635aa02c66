#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EntryFixtures.h"
#include "TempDir.h"
#include "link/DocumentSave.h"
#include "model/FileIdentity.h"
#include "model/ZvdFile.h"

namespace nubo {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// Gives the file a modification time that none of the writes here can have.
void SetOldTime(const std::string &path)
{
    const timespec times[2] = {{1000000000, 5}, {1000000000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes the file again with one bit of one byte changed, at another time.
void FlipByte(const std::string &path, size_t at)
{
    std::string bytes = ReadWholeFile(path);
    bytes.at(at) = static_cast<char>(bytes.at(at) ^ 0x01);
    WriteWholeFile(path, bytes);
    SetOldTime(path);
}

struct DiskChange {
    const char *what;
    std::function<void(const std::string &path, const TempDir &dir)> change;
    bool changed;
};

// A document loaded into an image, then changed on disk by someone else in one way each.
TEST(FileIdentity, TellsWhichChangesOnDiskMatter)
{
    const DiskChange cases[] = {
        {"nothing happened", [](const std::string &, const TempDir &) {}, false},
        {"touched only", [](const std::string &path, const TempDir &) { SetOldTime(path); }, false},
        {"written again with the same bytes",
         [](const std::string &path, const TempDir &) {
             WriteWholeFile(path, ReadWholeFile(path));
             SetOldTime(path);
         },
         false},
        {"same size, the last byte other",
         [](const std::string &path, const TempDir &) { FlipByte(path, ReadWholeFile(path).size() - 1); },
         true},
        {"same size, a byte in the middle other",
         [](const std::string &path, const TempDir &) { FlipByte(path, ReadWholeFile(path).size() / 2); },
         true},
        {"other size",
         [](const std::string &path, const TempDir &) { WriteWholeFile(path, ReadWholeFile(path) + "x"); },
         true},
        {"another file renamed over it",
         [](const std::string &path, const TempDir &dir) {
             const std::string other = dir.File("other.zvd");
             WriteWholeFile(other, ReadWholeFile(path));
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         },
         true},
        {"removed", [](const std::string &path, const TempDir &) { ASSERT_EQ(::unlink(path.c_str()), 0); },
         true},
    };
    for (const DiskChange &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("a.zvd");
        {
            MEMORYIMAGE made;
            test::FillSampleImage(made);
            ASSERT_EQ(SaveImageFile(made, path), FILE_OK);
        }
        MEMORYIMAGE image;
        ASSERT_EQ(LoadImageFile(image, path), FILE_OK);
        ASSERT_TRUE(image.identity.IsKnown());
        c.change(path, dir);
        EXPECT_EQ(image.identity.ChangedOnDisk(path), c.changed);
    }
}

// A save replaces the file by a new one: what the image remembers afterwards is that new file, so
// its own save is no change, while the file it was saved from no longer matters.
TEST(FileIdentity, FollowsTheImagesOwnSaves)
{
    TempDir dir;
    const std::string path = dir.File("a.zvd");
    MEMORYIMAGE image;
    test::FillSampleImage(image);
    EXPECT_FALSE(image.identity.IsKnown());
    EXPECT_FALSE(image.identity.ChangedOnDisk(path)); // never loaded: nothing to compare
    ASSERT_EQ(SaveImageFile(image, path), FILE_OK);
    ClearEntry(image.files[0]);
    ASSERT_EQ(SaveImageFile(image, path), FILE_OK);
    EXPECT_FALSE(image.identity.ChangedOnDisk(path));
    const std::string other = dir.File("b.zvd");
    ASSERT_EQ(SaveImageFile(image, other), FILE_OK);
    EXPECT_EQ(image.identity.Path(), other);
    WriteWholeFile(path, "changed");
    EXPECT_FALSE(image.identity.ChangedOnDisk(path)); // not the image's file any more
    EXPECT_FALSE(image.identity.ChangedOnDisk(other));

    // Moving the image on takes its file's identity with it.
    MEMORYIMAGE moved;
    TakeImage(moved, image);
    EXPECT_EQ(moved.identity.Path(), other);
    EXPECT_FALSE(image.identity.IsKnown());
    WriteWholeFile(other, "changed");
    EXPECT_TRUE(moved.identity.ChangedOnDisk(other));
}

} // namespace
} // namespace nubo
