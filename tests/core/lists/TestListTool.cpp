// nubo-tool import-list and export-list, run as a program the way scripts use them.

#include "ListTestHelpers.h"
#include "lists/CListImportPreview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace nubo;
using nubo::test::Sj;
using nubo::test::TempDir;

namespace {

// The outcome of one finished run. The status stays -1 unless the command exited by itself, so it
// can't be mistaken for one of the tool's own exit codes.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

// Runs the built tool through the shell inside a temporary folder. Input files, documents, exports
// and the captured output streams share that folder, so a test must not use the names out.txt and
// err.txt for its own files.
class ListTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *bin = std::getenv("NUBO_BIN_DIR");
        if (!bin)
            GTEST_SKIP() << "NUBO_BIN_DIR is not set";
        tool = std::string(bin) + "/nubo-tool";
        // The path has to be set before this call, since Tool() builds its command from it. A tool
        // whose help lacks the command skips the tests instead of failing every one.
        if (Tool("--help").out.find("import-list") == std::string::npos)
            GTEST_SKIP() << "this nubo-tool has no list commands";
    }

    // Runs nubo-tool with arguments that are already quoted for the shell; with a time limit, a tool
    // still running after that many seconds is killed (status 137).
    ToolRun Tool(const std::string &arguments, int seconds = 0)
    {
        ToolRun run;
        const std::string limit = seconds > 0 ? "timeout -s KILL " + std::to_string(seconds) + " " : "";
        // Single quotes keep a path with spaces in one piece, so the paths themselves must not
        // contain a single quote. The redirections truncate both files, so each run sees only its
        // own output.
        const std::string command = limit + "'" + tool + "' " + arguments + " >'" + dir.File("out.txt") +
                                    "' 2>'" + dir.File("err.txt") + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code: exit code 2 must be unpacked from
        // it. If no shell could be started, raw is -1, which does not count as a normal exit
        // either.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = test::ReadWholeFile(dir.File("out.txt"));
        run.err = test::ReadWholeFile(dir.File("err.txt"));
        return run;
    }

    // Gives the shell-quoted path of a file in the temporary folder; use dir.File() where C++ code
    // opens the file itself.
    std::string Q(const std::string &name) { return "'" + dir.File(name) + "'"; }

    TempDir dir;
    std::string tool;
};

} // namespace

TEST_F(ListTool, ImportsIntoADocumentAndExportsItAgain)
{
    test::WriteWholeFile(dir.File("in.csv"), Sj("100-0001,東京都,,,,山田,A1-2\r\n\"150-0001\",渋谷区\r\n"));
    ToolRun r = Tool("import-list --kind address " + Q("in.csv") + " --out " + Q("a.zvd"));
    ASSERT_EQ(r.status, 0) << r.err;
    r = Tool("export-list --kind address " + Q("a.zvd") + " " + Q("out.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Postal codes come back full-width while the barcode is half-width again. The second line had
    // two fields and is filled up to seven, hence its six commas.
    EXPECT_EQ(test::ReadWholeFile(dir.File("out.csv")),
              Sj("１００－０００１,東京都,,,,山田,A1-2\r\n１５０－０００１,渋谷区,,,,,\r\n"));

    // Names go into the same document next to the addresses, through a workbook and back.
    test::WriteWholeFile(dir.File("names.txt"), "山田\t太郎\tやまだ\tたろう\n");
    r = Tool("import-list --kind name " + Q("names.txt") + " --into " + Q("a.zvd") + " --out " + Q("b.zvd"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Tool("export-list --kind name " + Q("b.zvd") + " " + Q("n.xlsx")).status, 0);
    ASSERT_EQ(Tool("import-list --kind name " + Q("n.xlsx") + " --out " + Q("c.zvd")).status, 0);
    ASSERT_EQ(Tool("export-list --kind name " + Q("c.zvd") + " " + Q("n.csv")).status, 0);
    EXPECT_EQ(test::ReadWholeFile(dir.File("n.csv")), Sj("山田,太郎,やまだ,たろう\r\n"));
    ASSERT_EQ(Tool("export-list --kind address " + Q("b.zvd") + " " + Q("again.csv")).status, 0);
    // Importing names with --into must leave the addresses already in the document as they were.
    EXPECT_EQ(test::ReadWholeFile(dir.File("again.csv")), test::ReadWholeFile(dir.File("out.csv")));
}

TEST_F(ListTool, FailuresPrintTheProgramsMessage)
{
    // Exit status 1 means the command was understood but failed; 2, further down, means the
    // arguments were wrong.
    ToolRun r = Tool("import-list --kind address " + Q("missing.csv") + " --out " + Q("a.zvd"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "読み込みができませんでした。\n");

    test::WriteWholeFile(dir.File("in.csv"), "1,a\r\n");
    ASSERT_EQ(Tool("import-list --kind address " + Q("in.csv") + " --out " + Q("a.zvd")).status, 0);
    // The document holds addresses only, so a name export finds nothing to save and prints two
    // messages in this order.
    r = Tool("export-list --kind name " + Q("a.zvd") + " " + Q("n.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "保存するデータがありません。\n保存ができませんでした。\n");

    // Glyph is no list kind, and the export after it lacks its output path.
    r = Tool("import-list --kind glyph " + Q("in.csv") + " --out " + Q("a.zvd"));
    EXPECT_EQ(r.status, 2);
    r = Tool("export-list --kind address " + Q("a.zvd"));
    EXPECT_EQ(r.status, 2);
}

TEST_F(ListTool, ReplacedCharactersAreReported)
{
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBF1"
    // would be read as one escape.
    test::WriteWholeFile(dir.File("u.csv"), "\xEF\xBB\xBF"
                                            "1,東京😀\n");
    const ToolRun r = Tool("import-list --kind address " + Q("u.csv") + " --out " + Q("a.zvd"));
    EXPECT_EQ(r.status, 0);
    // The emoji takes four bytes in UTF-8 but counts as one replaced character. The import still
    // succeeds, so the notice goes to standard output.
    EXPECT_NE(r.out.find("1文字"), std::string::npos) << r.out;
}

TEST_F(ListTool, TheEncodingIsChosenOnImportAndExport)
{
    test::WriteWholeFile(dir.File("u.csv"), "1,東京都\r\n"); // UTF-8 without a byte-order mark
    struct Case {
        const char *option;
        std::string exported; // the list the import gives, exported in code page 932
    };
    // Read as code page 932, the nine UTF-8 bytes of 東京都 form three double-byte characters and
    // three half-width katakana, which are then widened: six characters.
    const Case cases[] = {
        {"", Sj("１,東京都,,,,,\r\n")},
        {"--encoding auto", Sj("１,東京都,,,,,\r\n")},
        {"--encoding cp932", Sj("１,譚ア莠ャ驛ス,,,,,\r\n")},
        {"--encoding utf-8", Sj("１,東京都,,,,,\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.option);
        const ToolRun r =
            Tool("import-list --kind address " + Q("u.csv") + " " + c.option + " --out " + Q("a.zvd"));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(Tool("export-list --kind address " + Q("a.zvd") + " " + Q("out.csv")).status, 0);
        EXPECT_EQ(test::ReadWholeFile(dir.File("out.csv")), c.exported);
    }

    // A Shift_JIS file read as UTF-8 keeps nothing of its text, and says so.
    test::WriteWholeFile(dir.File("s.csv"), Sj("1,東京\r\n"));
    // 東京 is four bytes in Shift_JIS, none of which can start a UTF-8 character, so each is
    // replaced and counted by itself.
    ToolRun r = Tool("import-list --kind address " + Q("s.csv") + " --encoding utf-8 --out " + Q("a.zvd"));
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("4文字"), std::string::npos) << r.out;

    // UTF-8 out: a byte-order mark, then the same list.
    ASSERT_EQ(Tool("import-list --kind address " + Q("u.csv") + " --out " + Q("a.zvd")).status, 0);
    r = Tool("export-list --kind address --encoding utf-8 " + Q("a.zvd") + " " + Q("out.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadWholeFile(dir.File("out.csv")), "\xEF\xBB\xBF１,東京都,,,,,\r\n");
    // Reading the exported file back without an option shows that its byte-order mark is
    // recognised and does not end up in the first field.
    ASSERT_EQ(Tool("import-list --kind address " + Q("out.csv") + " --out " + Q("b.zvd")).status, 0);
    ASSERT_EQ(Tool("export-list --kind address " + Q("b.zvd") + " " + Q("again.csv")).status, 0);
    EXPECT_EQ(test::ReadWholeFile(dir.File("again.csv")), Sj("１,東京都,,,,,\r\n"));

    // An unknown encoding is refused, and so is auto on export, where there is no input text to
    // detect it from. The message has to name the option.
    for (const std::string &wrong :
         {"import-list --kind address --encoding latin1 " + Q("u.csv") + " --out " + Q("a.zvd"),
          "export-list --kind address --encoding auto " + Q("a.zvd") + " " + Q("o.csv")}) {
        r = Tool(wrong);
        EXPECT_EQ(r.status, 2) << wrong;
        EXPECT_NE(r.err.find("--encoding"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("o.csv")));
}

// A named pipe, a device, a folder or a file larger than any list the slots can take is refused at
// once with the read message; nothing is written. `timeout` ends a tool that would wait or read on.
TEST_F(ListTool, OnlyARegularFileOfAListsSizeIsImported)
{
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo(dir.File("pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.csv"));
    test::WriteWholeFile(dir.File("list.csv"), "1000001,a\r\n");
    std::filesystem::copy_file(dir.File("list.csv"), dir.File("large.csv"));
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(dir.File("large.csv"), ListFileSizeLimit(DATAKIND_ADDRESS) + 1);
    const struct {
        std::string path;
        int status;
        const char *err;
    } cases[] = {
        {dir.File("pipe.csv"), 1, "読み込みができませんでした。\n"},
        {"/dev/zero", 1, "読み込みができませんでした。\n"},
        {dir.File("folder.csv"), 1, "読み込みができませんでした。\n"},
        {dir.File("large.csv"), 1, "読み込みができませんでした。\n"},
        {dir.File("list.csv"), 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // A document left by an earlier case would make the existence check below meaningless.
        std::filesystem::remove(dir.File("a.zvd"));
        // The path is quoted here rather than with Q(), which would place /dev/zero inside the
        // temporary folder.
        const ToolRun r = Tool("import-list --kind address '" + c.path + "' --out " + Q("a.zvd"), 10);
        EXPECT_EQ(r.status, c.status) << "137: killed at the time limit";
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(std::filesystem::exists(dir.File("a.zvd")), c.status == 0);
    }
}
