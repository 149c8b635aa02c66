#include "ListTestHelpers.h"
#include "app/StringIds.h"
#include "lists/ListCommand.h"
#include "lists/SheetConverter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nubo;
using nubo::test::FieldOf;
using nubo::test::Sj;
using nubo::test::TempDir;

namespace {

std::vector<int> Ids(const ListCommandResult &r)
{
    std::vector<int> ids;
    for (const auto &m : r.messages)
        ids.push_back(m.id);
    return ids;
}

// Runs an import of `path` in a child process and tells how it ended: "read", "refused", or "no end"
// when it had not ended within ten seconds (the child is then killed), so that a reader that waits on
// a pipe or reads a device without end fails the case instead of holding the test.
std::string ImportOutcome(int kind, const std::string &path)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(PrepareListImport(kind, path).ok ? 0 : 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return "no end";
        }
        usleep(10000); // polls the child's end
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "read" : "refused";
}

// The 16-bit time and date fields of every local header and every central directory entry of a zip.
std::vector<std::pair<uint16_t, uint16_t>> ZipTimes(const std::string &zip)
{
    auto u16 = [&zip](size_t at) { return uint16_t(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8); };
    std::vector<std::pair<uint16_t, uint16_t>> times;
    for (size_t at = zip.find("PK"); at != std::string::npos && at + 16 <= zip.size();
         at = zip.find("PK", at + 2)) {
        if (zip.compare(at, 4, "PK\x03\x04") == 0)
            times.emplace_back(u16(at + 10), u16(at + 12));
        else if (zip.compare(at, 4, "PK\x01\x02") == 0)
            times.emplace_back(u16(at + 12), u16(at + 14));
    }
    return times;
}

class ListCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this folder there are no templates, and a skip raised in SetUp keeps the test
        // body from running.
        const char *bin = std::getenv("NUBO_BIN_DIR");
        if (!bin)
            GTEST_SKIP() << "NUBO_BIN_DIR is not set";
        programFolder = bin;
        test::PutAddress(image, 0, {"１００－０００１", "東京都"});
        test::PutName(image, 2, {"山田", "太郎"});
        // The image starts out as unmodified, so a later 0 shows that an import did not touch it.
        image.bModified = 0;
    }

    TempDir dir;
    MEMORYIMAGE image;
    std::string programFolder;
};

} // namespace

TEST_F(ListCommandTest, TextListsAreWrittenWithoutAHeader)
{
    for (const char *name : {"a.csv", "a.txt", "a.dat"}) {
        const ListCommandResult r = ExportList(image, DATAKIND_NAME, dir.File(name), programFolder);
        EXPECT_TRUE(r.ok && r.fileWritten && r.messages.empty()) << name;
        // The name is in slot 2, yet the file has one line: empty slots write nothing. The two
        // empty fields still get their commas.
        EXPECT_EQ(test::ReadWholeFile(dir.File(name)), Sj("山田,太郎,,\r\n")) << name;
    }
}

TEST_F(ListCommandTest, NothingToSaveShowsItsMessageAndWritesNothing)
{
    MEMORYIMAGE empty;
    EXPECT_EQ(Ids(ExportList(empty, DATAKIND_ADDRESS, dir.File("a.csv"), programFolder)),
              (std::vector<int>{IDS_LIST_NO_DATA, IDS_ADDRESS_SAVE_FAILED}));
    EXPECT_EQ(Ids(ExportList(empty, DATAKIND_NAME, dir.File("n.txt"), programFolder)),
              (std::vector<int>{IDS_LIST_NO_DATA, IDS_NAME_SAVE_FAILED}));
    const ListCommandResult sheet = ExportList(empty, DATAKIND_NAME, dir.File("n.xls"), programFolder);
    // A text export adds the save-failed message after the no-data one; a workbook export shows
    // only the no-data message.
    EXPECT_EQ(Ids(sheet), std::vector<int>{IDS_LIST_NO_DATA});
    EXPECT_FALSE(sheet.fileWritten);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ListCommandTest, OnlyXlsAndXlsxMakeWorkbooks)
{
    // The extension must match as a whole and in any letter case. Names that merely contain "xls"
    // fail and leave no file.
    for (const char *name : {"a.xlsm", "a.axls", "a.XLS", "a.Xlsx"}) {
        const std::string path = dir.File(name);
        const ListCommandResult r = ExportList(image, DATAKIND_ADDRESS, path, programFolder);
        const bool workbook = std::string(name) == "a.XLS" || std::string(name) == "a.Xlsx";
        EXPECT_EQ(r.ok, workbook) << name;
        EXPECT_EQ(std::filesystem::exists(path), workbook) << name;
        if (!workbook) {
            EXPECT_EQ(Ids(r), std::vector<int>{IDS_ADDRESS_SAVE_FAILED}) << name;
        }
    }
    // What is left in the folder is the two workbooks: no temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST_F(ListCommandTest, AMissingTemplateFailsAndKeepsTheOldFile)
{
    const std::string path = dir.File("keep.xlsx");
    test::WriteWholeFile(path, "previous workbook");
    // The folder has no templates, so the export fails before the old workbook may be replaced.
    const ListCommandResult r = ExportList(image, DATAKIND_NAME, path, dir.File("no-templates"));
    EXPECT_EQ(Ids(r), std::vector<int>{IDS_NAME_SAVE_FAILED});
    EXPECT_EQ(test::ReadWholeFile(path), "previous workbook");

    ASSERT_TRUE(ExportList(image, DATAKIND_NAME, path, programFolder).ok);
    // An xlsx file is a ZIP archive, and those begin with "PK".
    EXPECT_EQ(test::ReadWholeFile(path).substr(0, 2), "PK");
}

// Only a regular file is read for a list, and only up to the size of the largest list the slots can
// take: a named pipe, a device or a folder is refused at once, as is a larger file, with the read
// message. Workbooks likewise.
TEST_F(ListCommandTest, OnlyARegularFileOfAListsSizeIsRead)
{
    for (const char *name : {"pipe.csv", "pipe.xlsx", "pipe.xls"})
        ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.csv"));
    test::WriteWholeFile(dir.File("list.csv"), "1000001,a\r\n");
    ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, dir.File("book.xlsx"), programFolder).ok);
    for (const auto &[from, to] :
         {std::pair{"list.csv", "large.csv"}, std::pair{"book.xlsx", "large.xlsx"}}) {
        std::filesystem::copy_file(dir.File(from), dir.File(to));
        std::filesystem::resize_file(dir.File(to), ListFileSizeLimit(DATAKIND_NAME) + 1); // sparse
    }
    std::filesystem::copy_file(dir.File("list.csv"), dir.File("names.csv"));
    std::filesystem::resize_file(dir.File("names.csv"), ListFileSizeLimit(DATAKIND_NAME));
    const struct {
        std::string path;
        int kind;
        const char *outcome;
    } cases[] = {
        {dir.File("pipe.csv"), DATAKIND_ADDRESS, "refused"},
        {dir.File("pipe.xlsx"), DATAKIND_ADDRESS, "refused"},
        {dir.File("pipe.xls"), DATAKIND_NAME, "refused"},
        {"/dev/zero", DATAKIND_ADDRESS, "refused"},
        {dir.File("folder.csv"), DATAKIND_ADDRESS, "refused"},
        {dir.File("large.csv"), DATAKIND_NAME, "refused"},
        {dir.File("large.xlsx"), DATAKIND_NAME, "refused"},
        {dir.File("names.csv"), DATAKIND_NAME, "read"}, // at the limit
        {dir.File("list.csv"), DATAKIND_ADDRESS, "read"},
        {dir.File("book.xlsx"), DATAKIND_ADDRESS, "read"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImportOutcome(c.kind, c.path), c.outcome) << c.path;
    // 64 KiB and its line end for every slot and a header.
    EXPECT_EQ(ListFileSizeLimit(DATAKIND_ADDRESS), 101u * 65538);
    EXPECT_EQ(ListFileSizeLimit(DATAKIND_NAME), 41u * 65538);
}

// A workbook carries no time of its own: every part keeps the template's, so the same list gives the
// same bytes whenever it is exported.
TEST_F(ListCommandTest, ExportedWorkbooksCarryTheTemplatesTimes)
{
    const std::string templ = test::ReadWholeFile(programFolder + "/TemplateXLSX.dat");
    const auto times = ZipTimes(templ);
    ASSERT_FALSE(times.empty());
    ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, dir.File("a.xlsx"), programFolder).ok);
    const std::string first = test::ReadWholeFile(dir.File("a.xlsx"));
    EXPECT_EQ(ZipTimes(first), times);
    ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, dir.File("b.xlsx"), programFolder).ok);
    EXPECT_EQ(test::ReadWholeFile(dir.File("b.xlsx")), first);
}

TEST_F(ListCommandTest, AFailedImportNamesTheFailureAndChangesNothing)
{
    // The extension decides how a file is read: this valid list line is not taken as text because
    // the name ends in .xls.
    test::WriteWholeFile(dir.File("text.xls"), "100-0001,not a workbook\r\n");
    test::WriteWholeFile(dir.File("broken.xlsx"), "PK\x03\x04 broken");
    for (const char *name : {"missing.csv", "text.xls", "broken.xlsx"}) {
        const ListCommandResult r = ImportList(image, DATAKIND_ADDRESS, dir.File(name));
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(Ids(r), std::vector<int>{IDS_LIST_READ_FAILED}) << name;
    }
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "東京都");
    EXPECT_EQ(image.bModified, 0);
    EXPECT_EQ(ListMessageText({IDS_LIST_READ_FAILED, {}}), "読み込みができませんでした。");
}

TEST_F(ListCommandTest, AnImportThatReplacedCharactersSaysHowMany)
{
    // The list is UTF-8, and neither emoji exists in code page 932. Each becomes one square and
    // counts once, whatever its length in bytes, which gives 2.
    test::WriteWholeFile(dir.File("u.csv"), "山田😀,太郎🍣\r\n");
    const ListCommandResult r = ImportList(image, DATAKIND_NAME, dir.File("u.csv"));
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(Ids(r), std::vector<int>{IDS_LIST_REPLACED_CHARS});
    EXPECT_EQ(r.replaced, 2);
    EXPECT_NE(ListMessageText(r.messages[0]).find("2文字"), std::string::npos);
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 0), "山田■");
}

TEST_F(ListCommandTest, AWorkbookWithOnlyTheHeaderRowImportsNothing)
{
    const std::string book = dir.File("header.xlsx");
    // The conversion writes into an existing workbook, so the template is copied first.
    std::filesystem::copy_file(programFolder + "/TemplateXLSX.dat", book);
    test::WriteWholeFile(dir.File("h.csv"), Sj("氏（漢字）,名（漢字）\r\n"));
    ASSERT_EQ(ConvertCsv2Xls(dir.File("h.csv"), book, "Sheet1$", 4), 1);
    // The header row does not count as data. The converter reports that with a code of its own,
    // and ImportList treats it as a success with 0 slots, so the name in slot 2 survives.
    EXPECT_EQ(ConvertXls2Csv(book, dir.File("out.csv")), SHEETCONV_NOTHING);
    const ListCommandResult r = ImportList(image, DATAKIND_NAME, book);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.slots, 0);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(image.bModified, 0);
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 2, 0), "山田");
}
