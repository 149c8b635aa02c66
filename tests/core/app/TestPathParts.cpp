#include "app/PathParts.h"

#include <gtest/gtest.h>

using namespace nubo;

// A bare name has no folder (the current one when files are made beside it) and is its own file name.
TEST(PathParts, EveryPathSplitsOneWay)
{
    const struct {
        const char *path;
        const char *folder;
        const char *folderToOpen;
        const char *fileName;
        const char *extension;
    } cases[] = {
        {"list.xls", "", ".", "list.xls", ".xls"},
        {"/list.csv", "/", "/", "list.csv", ".csv"},
        {"/home/u/data/a.b.zvd", "/home/u/data", "/home/u/data", "a.b.zvd", ".zvd"},
        {"dir//name", "dir", "dir", "name", ""},
        {"dir/", "dir", "dir", "", ""},
        {"", "", ".", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FolderToOpen(c.path), c.folderToOpen) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.fileName) << c.path;
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
    }
}
