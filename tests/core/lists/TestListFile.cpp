/*
 * Lists are written as raw bytes into a temporary folder, read into an in-memory image with
 * ReadListFile, and compared field by field with what the slots now hold. Later tests go the other
 * way, from image to file with WriteListFile, and import the result into a second image. In a test
 * the image lives on between imports, so slots a later list does not reach still hold earlier
 * data, and bModified is set back to 0 by hand where a test asks whether one particular call
 * touched it. Expected text is written in UTF-8 for FieldOf, while RawFieldOf compares the stored
 * bytes.
 */
#include "ListTestHelpers.h"
#include "lists/ListFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace nubo;
using nubo::test::FieldOf;
using nubo::test::Lines;
using nubo::test::RawFieldOf;
using nubo::test::Sj;
using nubo::test::TempDir;

namespace {

class ListFileTest : public ::testing::Test {
protected:
    ListReadResult Import(const std::string &bytes, int kind = DATAKIND_ADDRESS)
    {
        test::WriteWholeFile(dir.File("in.csv"), bytes);
        return ReadListFile(image, kind, dir.File("in.csv"), false);
    }

    TempDir dir;
    MEMORYIMAGE image;
};

} // namespace

TEST_F(ListFileTest, ImportsTheAddressLineOfTheExample)
{
    const ListReadResult r = Import(Sj("100-0001,東京都,,,,山田,A1-2\r\n"));
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.slots, 1);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 0), "１００－０００１");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "東京都");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 2), "");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 5), "山田");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 6), "Ａ１－２");
    EXPECT_EQ(image.bModified, 1);
}

TEST_F(ListFileTest, InvalidPostalCodesAndBarcodesAreImportedEmpty)
{
    // The leading 〒 spoils the postal code and the lower-case a spoils the barcode: 100-0001 and
    // A1-2 are accepted elsewhere. A rejected field becomes empty without costing the rest of its
    // line.
    Import(Sj("〒100-0001,東京都,,,,,a1-2\r\n"));
    EXPECT_EQ(RawFieldOf(image, DATAKIND_ADDRESS, 0, 0), "");
    EXPECT_EQ(RawFieldOf(image, DATAKIND_ADDRESS, 0, 6), "");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "東京都");
}

TEST_F(ListFileTest, FieldsAreCutToTheirLimitsAndExtraFieldsDropped)
{
    const std::string long30(30, 'x');
    // Each half-width x is stored as a two-byte full-width character, so 30 of them need 60 bytes
    // and are cut at 40. F is upper case because it falls on field 6, the barcode, which takes no
    // lower-case letters.
    Import(Sj("1,") + long30 + ",b,c,d,e,F,g,h,i,j,k,l,m,n,o\r\n");
    EXPECT_EQ(RawFieldOf(image, DATAKIND_ADDRESS, 0, 1).size(), 40u); // 20 full-width characters
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 6), "Ｆ");
    Import("a,b,c,d,e,f,g,h\r\n", DATAKIND_NAME);
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 3), "ｄ");
    EXPECT_EQ(RawFieldOf(image, DATAKIND_NAME, 0, 4), "");
}

TEST_F(ListFileTest, ATabOnAnEarlyLineMakesTheFileTabSeparated)
{
    // The TAB on the third line sets the separator for the lines before it too. That third line
    // then splits into x and "y,z", its comma being ordinary text.
    Import("a,b\r\nc,d\r\nx\ty,z\r\n");
    EXPECT_EQ(RawFieldOf(image, DATAKIND_ADDRESS, 0, 0), ""); // "a,b" is one field, no postal code
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 2, 1), "ｙ，ｚ");

    // Ten comma lines push the TAB to the eleventh line, past the ten that decide the separator,
    // so this file is split at commas.
    std::string late;
    for (int i = 0; i < 10; ++i)
        late += "0,a,b\r\n";
    Import(late + "0\tq,r\r\n");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "ａ");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 2), "ｂ");
}

TEST_F(ListFileTest, AnEmptyLineUsesASlotWithTheBlankCode)
{
    // The middle line has no fields at all, yet it takes slot 1; otherwise b would move up from
    // slot 2.
    Import("1,a\r\n\r\n1,b\r\n");
    EXPECT_EQ(RawFieldOf(image, DATAKIND_ADDRESS, 1, 1), "\xEC\xA6");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 2, 1), "ｂ");
}

TEST_F(ListFileTest, ASpaceInANameBecomesThePrintersHalfWidthBlank)
{
    Import(Sj("山 田,太郎,やまだ,たろう\r\n"), DATAKIND_NAME);
    EXPECT_EQ(RawFieldOf(image, DATAKIND_NAME, 0, 0), Sj("山") + "\xEC\xA6" + Sj("田"));
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 3), "たろう");
}

TEST_F(ListFileTest, ReadingStopsWhenTheTableIsFull)
{
    // Row 100 sits in slot 99, the last address slot, and rows 101 to 150 are not stored. The name
    // table is full after 40.
    EXPECT_EQ(Import(Lines(150)).slots, 100);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 99, 1), "ｒｏｗ１００");
    EXPECT_EQ(Import(Lines(50), DATAKIND_NAME).slots, 40);
}

TEST_F(ListFileTest, AShortListReplacesTheFirstSlotsAndKeepsTheOthersAndTheGroups)
{
    // Ten rows are stored first, and the group is set by hand because a list file carries none.
    // The three-line import then rewrites slots 0 to 2: slot 1 gets new text but keeps group 3,
    // and slots 3 to 9 keep their old rows.
    Import(Lines(10));
    GetEntry(image, DATAKIND_ADDRESS, 1)->wGroup = 3;
    image.bModified = 0;
    Import("0,new1\r\n0,new2\r\n0,new3\r\n");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 1, 1), "ｎｅｗ２");
    EXPECT_EQ(GetEntry(image, DATAKIND_ADDRESS, 1)->wGroup, 3);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 3, 1), "ｒｏｗ４");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 9, 1), "ｒｏｗ１０");
    EXPECT_EQ(image.bModified, 1);
}

TEST_F(ListFileTest, Utf8ListsAreRecognisedWithOrWithoutAByteOrderMark)
{
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        // Without this the second round could pass on fields left over from the first.
        ClearImage(image);
        const ListReadResult r = Import(bom + "100-0001,東京都千代田区,①,😀会社\r\n");
        EXPECT_TRUE(r.utf8);
        EXPECT_EQ(r.replaced, 1); // the emoji has no code-page-932 form
        EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 0), "１００－０００１");
        EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "東京都千代田区");
        EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 2), "①");
        EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 3), "■会社");
    }
    // Slot 0 still holds the longer 東京都千代田区 from the loop, so finding just 東京都 shows that the
    // field was replaced.
    const ListReadResult sjis = Import(Sj("100-0001,東京都\r\n"));
    EXPECT_FALSE(sjis.utf8);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "東京都");
}

TEST_F(ListFileTest, AFileThatCannotBeReadLeavesTheImageUnchanged)
{
    Import(Lines(3));
    image.bModified = 0;
    EXPECT_FALSE(ReadListFile(image, DATAKIND_ADDRESS, dir.File("missing.csv"), false).opened);
    EXPECT_FALSE(ReadListFile(image, DATAKIND_ADDRESS, dir.Path().string(), false).opened);
    // in.csv exists and was read a moment ago, so the kind, which has no list format, is the one
    // reason for this refusal.
    EXPECT_FALSE(ReadListFile(image, DATAKIND_GLYPH, dir.File("in.csv"), false).opened);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 2, 1), "ｒｏｗ３");
    EXPECT_EQ(image.bModified, 0);
}

TEST_F(ListFileTest, ExportWritesPresentSlotsWithoutAHeaderAndTheBarcodeHalfWidth)
{
    // Slots 1 to 4 stay empty and leave no lines in the file: slot 5 becomes the second line. Its
    // missing fields still get their commas, six to a line.
    test::PutAddress(image, 0, {"１００－０００１", "東京都", "", "", "", "山田", "Ａ１－２"});
    test::PutAddress(image, 5, {"", "大阪府"});
    const std::string path = dir.File("out.csv");
    ASSERT_EQ(WriteListFile(image, DATAKIND_ADDRESS, path, false), LISTWRITE_WRITTEN);
    EXPECT_EQ(test::ReadWholeFile(path), Sj("１００－０００１,東京都,,,,山田,A1-2\r\n,大阪府,,,,,\r\n"));

    ASSERT_EQ(WriteListFile(image, DATAKIND_ADDRESS, path, true), LISTWRITE_WRITTEN);
    // The 2 added to the header's length covers its CR LF.
    EXPECT_EQ(test::ReadWholeFile(path).substr(0, ListHeaderLine(DATAKIND_ADDRESS).size() + 2),
              Sj("〒番号,住所1,住所2,会社,部署,氏名,カスタマバーコード\r\n"));

    // With no entries and no header there is nothing to write and no file appears. Asking for the
    // header is enough to get a file holding that one line.
    MEMORYIMAGE empty;
    EXPECT_EQ(WriteListFile(empty, DATAKIND_NAME, dir.File("none.csv"), false), LISTWRITE_NO_DATA);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.csv")));
    EXPECT_EQ(WriteListFile(empty, DATAKIND_NAME, dir.File("head.csv"), true), LISTWRITE_WRITTEN);
    EXPECT_EQ(test::ReadWholeFile(dir.File("head.csv")),
              Sj("氏（漢字）,名（漢字）,氏（読み）,名（読み）\r\n"));
}

TEST_F(ListFileTest, ExportedListsReadBackAsTheyWere)
{
    // The half-width barcode may hold a comma or a quote: such a field is quoted so that it reads back.
    BuildAddressEntry(image.addresses[0], {Sj("１２３－４５６７"), Sj("表示　ソフト"), "", "", "",
                                           Sj("名") + "\xEC\xA6" + Sj("前"), Sj("Ａ，１”")});
    test::PutName(image, 0, {"山田", "太郎", "やまだ", "たろう"});
    ASSERT_EQ(WriteListFile(image, DATAKIND_ADDRESS, dir.File("a.csv"), false), LISTWRITE_WRITTEN);
    ASSERT_EQ(WriteListFile(image, DATAKIND_NAME, dir.File("n.txt"), false), LISTWRITE_WRITTEN);
    // The barcode Ａ，１” becomes A,1" in half width. The comma forces quotes around the field and
    // the inner quote is doubled, which gives "A,1""".
    EXPECT_NE(test::ReadWholeFile(dir.File("a.csv")).find("\"A,1\"\"\""), std::string::npos);

    MEMORYIMAGE back;
    ReadListFile(back, DATAKIND_ADDRESS, dir.File("a.csv"), false);
    ReadListFile(back, DATAKIND_NAME, dir.File("n.txt"), false);
    // The barcode is left out of this loop because the import rules empty it; the other six fields
    // must match byte for byte, including the half-width blank in the name.
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(RawFieldOf(back, DATAKIND_ADDRESS, 0, f), RawFieldOf(image, DATAKIND_ADDRESS, 0, f)) << f;
    EXPECT_EQ(RawFieldOf(back, DATAKIND_ADDRESS, 0, 6), ""); // "，" and "”" are no barcode characters
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(RawFieldOf(back, DATAKIND_NAME, 0, f), RawFieldOf(image, DATAKIND_NAME, 0, f)) << f;
}

TEST_F(ListFileTest, AFailedExportLeavesTheOldFileAsItWas)
{
    test::PutName(image, 0, {"山田"});
    const std::string path = dir.File("keep.csv");
    test::WriteWholeFile(path, "old contents");
    chmod(path.c_str(), 0444);
    EXPECT_EQ(WriteListFile(image, DATAKIND_NAME, path, false), LISTWRITE_FAILED); // write-protected
    chmod(path.c_str(), 0644);
    // (A folder that takes no new files gets the list written in place: see the fault tests.)
    EXPECT_EQ(test::ReadWholeFile(path), "old contents");
    EXPECT_EQ(WriteListFile(image, DATAKIND_NAME, dir.File("no/such/folder.csv"), false), LISTWRITE_FAILED);
    // keep.csv is the single entry expected, so neither failed export may leave a temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no leftovers
}

TEST_F(ListFileTest, DefaultNamesTakeTheFirstFreeNumber)
{
    // Address1.xls is taken, so addresses go on to 2 while names still start at 1. A folder given
    // with a trailing slash must not produce a double one.
    test::WriteWholeFile(dir.File("Address1.xls"), "");
    EXPECT_EQ(MakeDefaultListName(dir.Path().string(), DATAKIND_ADDRESS), dir.File("Address2.xls"));
    EXPECT_EQ(MakeDefaultListName(dir.Path().string() + "/", DATAKIND_NAME), dir.File("Name1.xls"));
    EXPECT_EQ(MakeDefaultListName(dir.Path().string(), DATAKIND_FILE), dir.File("無題1.zvd"));
}

TEST(ListFilePaths, SpreadsheetsAreToldByTheirNames)
{
    // Letter case and a longer ending such as .xlsm do not matter, and xls in a folder's name does
    // not count. The two kinds differ on "axls": an address list accepts it without a dot, a name
    // list does not.
    const struct {
        std::string path;
        bool address, name;
    } cases[] = {
        {"/d/list.xls", true, true},     {"/d/list.XLSX", true, true}, {"/d/list.csv", false, false},
        {"/d/xls.d/list", false, false}, {"/d/a.xlsm", true, true},    {"/d/axls", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsSpreadsheetListPath(c.path, DATAKIND_ADDRESS), c.address);
        EXPECT_EQ(IsSpreadsheetListPath(c.path, DATAKIND_NAME), c.name);
    }
}
