/*
 * Checks reading and writing of text files through a sliding window of lines. The constructor
 * argument limits how many lines GetLine keeps, ReadLine hands lines out in sequence, and ReadAll
 * goes past that limit. Each test writes its input into its own temporary folder, opens it in one
 * mode and compares the lines and the window position.
 */
#include "TempDir.h"
#include "lists/CTextBuffFile.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::TempDir;

namespace {

std::string Numbered(int count, const char *end = "\r\n")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line" + std::to_string(i) + end;
    return text;
}

} // namespace

TEST(CTextBuffFile, ReadsLinesOfAnyLengthWithEitherLineEnd)
{
    TempDir dir;
    const std::string longLine(1000, 'x');
    test::WriteWholeFile(dir.File("a.txt"), "one\r\ntwo\nthree\r\r\n" + longLine + "\nlast");
    CTextBuffFile file(1000);
    ASSERT_TRUE(file.Open(dir.File("a.txt"), CTextBuffFile::modeRead));
    std::string line;
    // Only one CR directly before the LF belongs to the line end, so "three" keeps its other CR.
    // The last line counts although no line end follows it.
    const std::vector<std::string> expected = {"one", "two", "three\r", longLine, "last"};
    for (const auto &e : expected) {
        ASSERT_TRUE(file.ReadLine(line));
        EXPECT_EQ(line, e);
    }
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_FALSE(file.Failed());
}

TEST(CTextBuffFile, ALongLineIsCutAtTheLimitAndTheNextLineFollows)
{
    TempDir dir;
    test::WriteWholeFile(dir.File("a.txt"), std::string(5000, 'y') + "\r\nnext\r\n");
    CTextBuffFile file(10);
    file.SetMaxLineLength(300);
    ASSERT_TRUE(file.Open(dir.File("a.txt"), CTextBuffFile::modeRead));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    // The other 4700 characters are thrown away, not returned as further lines.
    EXPECT_EQ(line, std::string(300, 'y'));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "next");
}

TEST(CTextBuffFile, TheWindowMovesForwardAndRewindsForEarlierLines)
{
    TempDir dir;
    test::WriteWholeFile(dir.File("a.txt"), Numbered(50));
    CTextBuffFile file(10);
    ASSERT_TRUE(file.Open(dir.File("a.txt"), CTextBuffFile::modeRead));
    std::string line;

    ASSERT_TRUE(file.GetLine(25, line));
    EXPECT_EQ(line, "line25");
    // The window ends at the requested line, so its first line is 25 - 10 + 1 = 16.
    EXPECT_EQ(file.FirstLine(), 16u); // lines dropped from the front while reading on
    EXPECT_EQ(file.Lines().size(), 10u);

    ASSERT_TRUE(file.GetLine(20, line)); // inside the window: no movement
    EXPECT_EQ(line, "line20");
    EXPECT_EQ(file.FirstLine(), 16u);

    ASSERT_TRUE(file.GetLine(7, line)); // before it: rewind to 7 - 10/2 and refill
    EXPECT_EQ(line, "line7");
    EXPECT_EQ(file.FirstLine(), 2u);
    EXPECT_EQ(file.Lines().front(), "line2");

    // 1 - 10/2 would be negative, so the start is held at 0.
    ASSERT_TRUE(file.GetLine(1, line)); // near the start: the window starts at line 0
    EXPECT_EQ(file.FirstLine(), 0u);
    EXPECT_EQ(line, "line1");

    EXPECT_TRUE(file.GetLine(49, line));
    EXPECT_FALSE(file.GetLine(50, line));
}

TEST(CTextBuffFile, ReadAllHoldsEveryLineAndWriteLinesEndsThemWithCrLf)
{
    TempDir dir;
    test::WriteWholeFile(dir.File("a.txt"), Numbered(25, "\n"));
    CTextBuffFile in(10);
    ASSERT_TRUE(in.Open(dir.File("a.txt"), CTextBuffFile::modeRead));
    // All 25 lines stay in memory although the window was set to 10.
    EXPECT_EQ(in.ReadAll(), 25u);
    EXPECT_EQ(in.Lines().size(), 25u);
    EXPECT_EQ(in.Lines().back(), "line24");

    CTextBuffFile out(1);
    ASSERT_TRUE(out.Open(dir.File("b.txt"), CTextBuffFile::modeWrite));
    EXPECT_TRUE(out.WriteLines({"a,b", "", "c"}));
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(test::ReadWholeFile(dir.File("b.txt")), "a,b\r\n\r\nc\r\n");
}

TEST(CTextBuffFile, OpenFailsForAMissingFileAndReadingAFolderIsAFailure)
{
    TempDir dir;
    CTextBuffFile file(10);
    EXPECT_FALSE(file.Open(dir.File("missing.txt"), CTextBuffFile::modeRead));
    EXPECT_FALSE(file.Open(dir.File("no/such/folder.txt"), CTextBuffFile::modeWrite));
    // Whether a folder can be opened for reading depends on the platform, so both outcomes are
    // accepted. If it opens, the failed read must show in Failed(), which tells it apart from a
    // plain end of file.
    if (file.Open(dir.Path().string(), CTextBuffFile::modeRead)) {
        std::string line;
        EXPECT_FALSE(file.ReadLine(line));
        EXPECT_TRUE(file.Failed());
    }
}
