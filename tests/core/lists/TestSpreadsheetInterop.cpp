// Workbooks the program writes are read back by independent readers (openpyxl for .xlsx, xlrd for
// .xls), and workbooks written by independent writers (openpyxl, xlwt) are imported.

#include "ListTestHelpers.h"
#include "app/StringIds.h"
#include "lists/ListCommand.h"
#include "lists/ListFieldRules.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nubo;
using nubo::test::FieldOf;
using nubo::test::RunPython;
using nubo::test::TempDir;

namespace {

// An unset variable gives an empty string, which SetUp turns into a skip. Otherwise the value is
// handed to ExportList as the folder of the program.
std::string ProgramFolder()
{
    // getenv returns null for an unset variable, and a std::string must not be built from null, so
    // that case is mapped to "" below.
    const char *bin = std::getenv("NUBO_BIN_DIR");
    return bin ? bin : "";
}

// Prints every cell of the first sheet as "row,col=text" lines (1-based like the sheet shows them).
const char *kReadXlsx = R"(
import sys, openpyxl
wb = openpyxl.load_workbook(open(sys.argv[1], 'rb'))
ws = wb.worksheets[0]
print('sheet=' + ws.title)
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print('%d,%d=%s' % (c.row, c.column, c.value))
print('width=%s' % ws.column_dimensions['B'].width)
)";

// Prints the same "row,col=text" lines as kReadXlsx. xlrd counts rows and columns from 0, hence
// the + 1, and it gives '' for a blank cell where openpyxl gives None.
const char *kReadXls = R"(
import sys, xlrd
wb = xlrd.open_workbook(sys.argv[1])
ws = wb.sheet_by_index(0)
print('sheet=' + ws.name)
for r in range(ws.nrows):
    for c in range(ws.ncols):
        v = ws.cell_value(r, c)
        if v != '':
            print('%d,%d=%s' % (r + 1, c + 1, v))
)";

// Finds whole lines only: "2,1=x" is not found in "12,1=x" or in "2,1=xy".
bool Has(const std::string &output, const std::string &line)
{
    // The newline put in front lets the first line of the output match too. The last line matches
    // because Python's print ends it with a newline.
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}

// A number in full-width digits (payload texts hold double-byte characters only).
std::string FullDigits(int n)
{
    // Strings, not chars, because each full-width digit takes several bytes in UTF-8.
    static const char *const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    std::string out;
    // 12 gives "１２". n must not be negative, as a minus sign would index outside the table.
    for (char c : std::to_string(n))
        out += kDigits[c - '0'];
    return out;
}

// Fills slots 0 to count - 1. With the header in sheet row 1, slot i is found in row i + 2. The
// fifth field stays empty in each address, so exports also meet a blank cell.
void FillAddresses(MEMORYIMAGE &image, int count)
{
    for (int i = 0; i < count; ++i) {
        // Distinct long texts: the shared strings of 100 rows fill more than one record.
        test::PutAddress(
            image, i,
            {"１００－０００１", "東京都千代田区" + FullDigits(i),
             "表参道ソフトビル" + FullDigits(i) + "号館　東京本社営業部第二課　受付経由でお届けください",
             "株式会社＆商会＜本社＞", "", "山田　太郎", "Ａ１－２"});
    }
    // The barcode is written half-width: markup characters and a quote reach the workbook.
    test::PutAddress(image, 0,
                     {"１００－０００１", "東京都千代田区０", "表参道ソフトビル", "株式会社＆商会＜本社＞",
                      "", "山田　太郎", "Ｂ＆＜１＞”"});
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and its
// own image.
class SpreadsheetInterop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, and this holds for the tests that only
        // import as well.
        if (ProgramFolder().empty())
            GTEST_SKIP() << "NUBO_BIN_DIR is not set";
    }
    TempDir dir;
    MEMORYIMAGE image;
};

} // namespace

TEST_F(SpreadsheetInterop, XlsxWrittenByTheProgramReadsBackWithOpenpyxl)
{
    // GTEST_SKIP returns from the test body, so no export is made when the reader module is
    // absent.
    if (!test::PythonHas("openpyxl"))
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    FillAddresses(image, 3);
    const std::string path = dir.File("list.xlsx");
    const ListCommandResult r = ExportList(image, DATAKIND_ADDRESS, path, ProgramFolder());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.empty());
    int status = 0;
    const std::string out = RunPython(dir, kReadXlsx, {path}, status);
    // Checked before the cells, so a script that failed shows its own output instead of a series
    // of missing lines.
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "sheet=Sheet1")) << out;
    EXPECT_TRUE(Has(out, "1,1=〒番号")) << out;
    EXPECT_TRUE(Has(out, "1,7=カスタマバーコード")) << out;
    EXPECT_TRUE(Has(out, "2,1=１００－０００１")) << out;
    EXPECT_TRUE(Has(out, "4,2=東京都千代田区２")) << out;
    EXPECT_TRUE(Has(out, "2,4=株式会社＆商会＜本社＞")) << out;
    EXPECT_TRUE(Has(out, "2,6=山田　太郎")) << out;
    // Only the barcode column is narrowed to half-width; the company name above keeps its
    // full-width ＆＜＞. These characters have a meaning in XML, so they come back intact only if
    // they were escaped.
    EXPECT_TRUE(Has(out, "2,7=B&<1>\"")) << out;
    EXPECT_TRUE(Has(out, "3,7=A1-2")) << out;
    EXPECT_FALSE(Has(out, "2,5=")) << out;      // an empty field leaves the cell empty
    EXPECT_TRUE(Has(out, "width=36.0")) << out; // the template's layout is kept
}

TEST_F(SpreadsheetInterop, XlsWrittenByTheProgramReadsBackWithXlrd)
{
    if (!test::PythonHas("xlrd"))
        GTEST_SKIP() << "/usr/bin/python3 has no xlrd";
    // 100 long rows need more than one record for the shared strings.
    FillAddresses(image, 100);
    // Names and addresses are separate tables of one image, so this entry shows up only in the
    // DATAKIND_NAME export further down.
    test::PutName(image, 0, {"山田", "太郎", "やまだ", "たろう"});
    const std::string path = dir.File("list.xls");
    ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, path, ProgramFolder()).ok);
    int status = 0;
    std::string out = RunPython(dir, kReadXls, {path}, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(Has(out, "sheet=Sheet1")) << out;
    EXPECT_TRUE(Has(out, "1,1=〒番号")) << out;
    EXPECT_TRUE(Has(out, "3,3=表参道ソフトビル１号館　東京本社営業部第二課　受付経由でお届けください"))
        << out;
    // Row 101 is slot 99, the last address, whose texts come after those of all the other rows.
    EXPECT_TRUE(Has(out, "101,3=表参道ソフトビル９９号館　東京本社営業部第二課　受付経由でお届けください"))
        << out;
    EXPECT_TRUE(Has(out, "101,2=東京都千代田区９９")) << out;
    EXPECT_TRUE(Has(out, "101,7=A1-2")) << out;
    EXPECT_TRUE(Has(out, "2,7=B&<1>\"")) << out;

    ASSERT_TRUE(ExportList(image, DATAKIND_NAME, dir.File("names.xls"), ProgramFolder()).ok);
    out = RunPython(dir, kReadXls, {dir.File("names.xls")}, status);
    EXPECT_TRUE(Has(out, "1,4=名（読み）")) << out;
    EXPECT_TRUE(Has(out, "2,2=太郎")) << out;
}

TEST_F(SpreadsheetInterop, XlsxWrittenByOpenpyxlImports)
{
    if (!test::PythonHas("openpyxl"))
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    // The rows mix texts, whole and broken numbers, a blank, a boolean and half-width kana. Each
    // append adds one row, so A3 and A4 are the postal codes of the second and third address; a
    // row added above them would shift these cell names.
    const char *write = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Addresses'
ws.append(['〒番号', '住所1', '住所2', '会社', '部署', '氏名', 'バーコード'])
ws.append(['0010001', '北海道札幌市', 12345, 1.5, None, '佐藤 花子', 'A1-2'])
ws.append([10001, 'ﾃｽﾄ', True])
ws['A3'].number_format = '0000000'
ws.append([1000001, '東京都'])
ws['A4'].number_format = '000-0000'
wb.create_sheet('Other').append(['ignored'])
wb.save(sys.argv[1])
)";
    int status = 0;
    const std::string path = dir.File("from-openpyxl.xlsx");
    // The comma makes RunPython run first and fill status, which is then compared. The inner
    // parentheses keep the macro from taking the comma as an argument separator.
    ASSERT_EQ((RunPython(dir, write, {path}, status), status), 0);
    const ListCommandResult r = ImportList(image, DATAKIND_ADDRESS, path);
    ASSERT_TRUE(r.ok);
    // Three data rows: neither the header nor the row of the second sheet takes a slot.
    EXPECT_EQ(r.slots, 3);
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 0), "００１－０００１"); // the zero is kept
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 1), "北海道札幌市");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 2), "１２３４５"); // no ".0"
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 3), "１．５");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 5), "佐藤 花子");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 0, 6), "Ａ１－２");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 1, 0), "００１－０００１"); // shown as 0010001
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 1, 1), "テスト");
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 1, 2), "ＴＲＵＥ");
    // The number 1000001 in the format 000-0000 reads 100-0001, so the hyphen already comes from
    // the cell's format.
    EXPECT_EQ(FieldOf(image, DATAKIND_ADDRESS, 2, 0), "１００－０００１");
    EXPECT_EQ(image.bModified, 1);
}

TEST_F(SpreadsheetInterop, AWorkbookIsPreviewedAsItImports)
{
    if (!test::PythonHas("openpyxl"))
        GTEST_SKIP() << "/usr/bin/python3 has no openpyxl";
    // One name with an emoji and 41 numbered names make 42 data rows, two more than the 40 name
    // slots.
    const char *write = R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(['氏', '名', 'し', 'め'])
ws.append(['山田😀', '太郎', 'やまだ', 'たろう'])
for n in range(41):
    ws.append(['名前%d' % n])
wb.save(sys.argv[1])
)";
    int status = 0;
    const std::string path = dir.File("names.xlsx");
    ASSERT_EQ((RunPython(dir, write, {path}, status), status), 0);
    // No image is passed here, so the preview is made before any entry is changed.
    const ListImportPlan plan = PrepareListImport(DATAKIND_NAME, path);
    ASSERT_TRUE(plan.ok);
    EXPECT_TRUE(plan.spreadsheet);
    ASSERT_EQ(plan.preview.Rows().size(), 40u); // the header is not a row; 42 rows fill 40 slots
    EXPECT_EQ(plan.preview.Dropped(), 2u);
    EXPECT_EQ(Cp932ToUtf8(plan.preview.Rows()[0][0].text), "山田■");
    // The emoji has no code in code page 932 and becomes ■. The position counts bytes: 山 and 田
    // take two each, so the substitute starts at 4.
    EXPECT_EQ(plan.preview.Rows()[0][0].substitutedAt, std::vector<size_t>{4});
    const ListCommandResult r = ApplyListImport(image, plan);
    EXPECT_EQ(r.replaced, 1);
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 0), "山田■");
    // Slot 0 holds the emoji row, so slot n + 1 holds 名前n and the last slot, 39, gets number 38.
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 39, 0), "名前３８");
}

TEST_F(SpreadsheetInterop, XlsWrittenByXlwtImports)
{
    if (!test::PythonHas("xlwt"))
        GTEST_SKIP() << "/usr/bin/python3 has no xlwt";
    // xlwt counts rows and columns from 0. The third row holds two numbers and a text of digits:
    // 12345 must arrive without a decimal part, and '0012' must keep its zeros.
    const char *write = R"(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('名前')
for c, v in enumerate(['氏（漢字）', '名（漢字）', '氏（読み）', '名（読み）']):
    ws.write(0, c, v)
ws.write(1, 0, '鈴木'); ws.write(1, 1, '一郎'); ws.write(1, 2, 'すずき'); ws.write(1, 3, 'いちろう')
ws.write(2, 0, 12345); ws.write(2, 1, 2.25); ws.write(2, 2, '0012')
wb.add_sheet('Second').write(0, 0, 'ignored')
wb.save(sys.argv[1])
)";
    int status = 0;
    const std::string path = dir.File("from-xlwt.xls");
    ASSERT_EQ((RunPython(dir, write, {path}, status), status), 0);
    const ListCommandResult r = ImportList(image, DATAKIND_NAME, path);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.slots, 2);
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 0), "鈴木");
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 0, 3), "いちろう");
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 1, 0), "１２３４５");
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 1, 1), "２．２５");
    EXPECT_EQ(FieldOf(image, DATAKIND_NAME, 1, 2), "００１２");
}

TEST_F(SpreadsheetInterop, WorkbooksTheProgramWroteImportAgain)
{
    FillAddresses(image, 100);
    for (const char *ext : {".xls", ".xlsx"}) {
        SCOPED_TRACE(ext);
        const std::string path = dir.File(std::string("round") + ext);
        ASSERT_TRUE(ExportList(image, DATAKIND_ADDRESS, path, ProgramFolder()).ok);
        // A new image for each format, so the .xlsx round cannot pass on entries left by the .xls
        // round.
        MEMORYIMAGE back;
        const ListCommandResult r = ImportList(back, DATAKIND_ADDRESS, path);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.slots, 100);
        // Everything comes back, cut to the import limits.
        for (int f = 0; f < kAddressFieldCount; ++f) {
            // Slot 99 is the last row written. Its barcode is narrowed to A1-2 in the workbook and
            // has to be full-width again after the import to match.
            EXPECT_EQ(test::RawFieldOf(back, DATAKIND_ADDRESS, 99, f),
                      LimitBytes(test::RawFieldOf(image, DATAKIND_ADDRESS, 99, f),
                                 ListFieldLimit(DATAKIND_ADDRESS, f)));
        }
    }
}
