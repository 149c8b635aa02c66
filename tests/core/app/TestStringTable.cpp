/*
 * Checks the table that maps numeric ids to program texts, from parsing to use. Small in-memory
 * sources go through AddSource, and the tests then compare Texts, Find and Problems with what the
 * lines should give. The table built into the program is compared with one read afresh from the
 * tsv files, and a few of its texts are looked up through LoadString. The last test covers filling
 * numbered arguments into a text.
 */
#include "app/StringIds.h"
#include "app/StringTable.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace nubo;

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines)
        s += l + "\n";
    return s;
}

} // namespace

// Every tsv of the source tree, read together: no malformed line, no id with two different texts,
// and the program holds exactly what the files say (a stale build would not).
TEST(StringTable, EveryTsvFileLoadsCleanlyAndMatchesTheBuiltInTable)
{
    // Has to name the root of the source tree. The assertion ends the test on null, because a path
    // cannot be built from a null pointer.
    const char *src = std::getenv("NUBO_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "NUBO_SOURCE_DIR is not set";
    std::vector<std::filesystem::path> files;
    for (const auto &e :
         std::filesystem::directory_iterator(std::filesystem::path(src) / "resources/strings")) {
        if (e.path().extension() == ".tsv")
            files.push_back(e.path());
    }
    // Directory order is unspecified. Sorting fixes which file is read first, and so which line a
    // clash is reported against.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    StringTable fromFiles;
    // The bare file name becomes the prefix of each problem, as in "a.tsv:3".
    for (const auto &f : files)
        fromFiles.AddSource(f.filename().string(), nubo::test::ReadWholeFile(f.string()));
    EXPECT_TRUE(fromFiles.Problems().empty()) << Joined(fromFiles.Problems());
    EXPECT_TRUE(StringTable::Program().Problems().empty()) << Joined(StringTable::Program().Problems());
    EXPECT_EQ(StringTable::Program().Texts(), fromFiles.Texts()) << "the build is older than the tsv files";
}

TEST(StringTable, ApplicationTexts)
{
    EXPECT_EQ(LoadString(IDS_APP_TITLE), "DATAﾒﾓﾘｰｼｽﾃﾑ NUBO");
    EXPECT_EQ(LoadString(IDS_APP_NAME), "NUBO");
    EXPECT_EQ(LoadString(IDS_PRINTER_UTILITY_MISSING),
              "プリンタユーティリティDLLが見つかりません。\nORBELと送受信できません。");
    // Seven parts separated by newlines; the empty second one must survive loading, or the later
    // parts would move up.
    EXPECT_EQ(LoadString(IDS_MAINFRAME_DOCTEMPLATE),
              "NUBO\n\nNUBO\nNUBO ﾌｧｲﾙ (*.zvd)\n.zvd\nNUBO.Document\nNUBO Document");
    // An id that is not in the table gives an empty text, not an error.
    EXPECT_EQ(LoadString(-1), "");
    EXPECT_EQ(LoadString(999999), "");
}

TEST(StringTable, ReadsLinesEscapesAndComments)
{
    StringTable t;
    // The first line hides its # behind a byte order mark and ends in CRLF, and the last has no
    // line end at all. Only the first two tabs separate fields, so the tab inside text 4 belongs
    // to the text, as does its trailing space. A # starts a comment only at the start of a line,
    // which is why text 5 keeps its own.
    t.AddSource("a.tsv", "\xEF\xBB\xBF# comment\r\n"
                         "\n"
                         "1\tIDS_A\tplain text\r\n"
                         "2\tIDS_B\tline\\nbreak\\ttab\\\\back\n"
                         "3\tIDS_C\t\n"
                         "4\tIDS_D\tkeeps\tinner tab and trailing space \n"
                         "5\tIDS_E\t#not a comment\n"
                         "6\tIDS_F2\t表\\\\示");
    EXPECT_TRUE(t.Problems().empty()) << Joined(t.Problems());
    const std::map<int, std::string> expected = {{1, "plain text"},
                                                 {2, "line\nbreak\ttab\\back"},
                                                 {3, ""},
                                                 {4, "keeps\tinner tab and trailing space "},
                                                 {5, "#not a comment"},
                                                 {6, "表\\示"}};
    EXPECT_EQ(t.Texts(), expected);
}

// Each problem names the line it is on and, for a clash, the line that gave the id or name first.
TEST(StringTable, RecordsProblemsAndKeepsTheFirstText)
{
    StringTable t;
    t.AddSource("a.tsv", "10\tIDS_TEN\tfirst\n"
                         "11\tIDS_ELEVEN\tsame\n"
                         "no tab here\n"
                         "x12\tIDS_X\tbad id\n"
                         "-3\tIDS_NEGATIVE\tnegative\n"
                         "13\tIDS_THIRTEEN\tunknown \\q escape\n"
                         "14\tno name\n"
                         "15\tIDS_lower\tname not in capitals\n"
                         "16\tIDS_TEN\tname of another id\n");
    t.AddSource("b.tsv", "11\tIDS_ELEVEN\tsame\n"
                         "10\tIDS_TEN\tsecond\n"
                         "11\tIDS_OTHER\tsame\n");
    const struct {
        const char *where;
        const char *first; // where the id or name was first given, or null
    } expected[] = {{"a.tsv:3", nullptr},   {"a.tsv:4", nullptr},   {"a.tsv:5", nullptr},
                    {"a.tsv:6", nullptr},   {"a.tsv:7", nullptr},   {"a.tsv:8", nullptr},
                    {"a.tsv:9", "a.tsv:1"}, {"b.tsv:2", "a.tsv:1"}, {"b.tsv:3", "a.tsv:2"}};
    // Must stop the test on a mismatch, as the loop indexes both lists together.
    ASSERT_EQ(t.Problems().size(), std::size(expected)) << Joined(t.Problems());
    for (size_t i = 0; i < std::size(expected); ++i) {
        const std::string &problem = t.Problems()[i];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(problem.rfind(expected[i].where, 0), 0u) << problem;
        if (expected[i].first) {
            EXPECT_NE(problem.find(expected[i].first), std::string::npos) << problem;
        }
    }
    EXPECT_EQ(*t.Find(10), "first");
    // An unknown escape is reported, yet the text is kept with its backslash; lines with a bad id
    // or no name store nothing.
    EXPECT_EQ(*t.Find(13), "unknown \\q escape");
    EXPECT_EQ(t.Find(12), nullptr);
    EXPECT_EQ(t.Find(14), nullptr);
}

TEST(StringTable, FormatsNumberedArguments)
{
    // A marker is % followed by the number of a given argument; anything else stays as written. In
    // "%%1" the first % is followed by another %, so it stays and %1 is replaced. With two
    // arguments "%3" has nothing to take and stays too.
    const struct {
        const char *text;
        std::string expected;
    } cases[] = {
        {"%1表示エリアの%2番にデータを貼り付けます。", "左側表示エリアの１２番にデータを貼り付けます。"},
        {"%2-%1-%2", "１２-左側-１２"},
        {"100%", "100%"},
        {"%%1 %0 %a", "%左側 %0 %a"},
        {"%3 stays", "%3 stays"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(c.text, {"左側", "１２"}), c.expected) << c.text;
    // Reading the result again would turn the inserted "%2" into "x" and give "xx".
    EXPECT_EQ(FormatText("%1%2", {"%2", "x"}), "%2x") << "arguments are not read again";
    EXPECT_EQ(FormatString(IDS_APP_NAME, {"unused"}), "NUBO");
}
