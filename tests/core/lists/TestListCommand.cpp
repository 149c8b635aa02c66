/*
 * Runs whole list exports and imports on a memory image and checks the messages, the files and the
 * slots they leave behind. The fixture fills one address and one name slot, and ExportList and
 * ImportList choose text or workbook by the file extension. Workbook exports also need the
 * templates in the program folder. A failure has to leave both the image and an existing file as
 * they were.
 */
#include "ListTestHelpers.h"
#include "lists/ListCommand.h"
#include "lists/ListStrings.h"
#include "lists/SheetConverter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
