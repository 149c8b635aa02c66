// The preview of a list import: the encoding it detects, the rows it shows and the counts, and that
// the import stores exactly those rows.

#include "ListTestHelpers.h"
#include "lists/CListImportPreview.h"
#include "lists/ListCommand.h"
#include "lists/ListFile.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::Lines;
using nubo::test::RawFieldOf;
using nubo::test::Sj;
using nubo::test::TempDir;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

class ListImportPreviewTest : public ::testing::Test {
protected:
    CListImportPreview Preview(const std::string &bytes, ListEncoding encoding = ListEncoding::Detect,
                               int kind = DATAKIND_ADDRESS)
    {
        test::WriteWholeFile(dir.File("in.csv"), bytes);
        CListImportPreview preview;
        EXPECT_TRUE(preview.Read(dir.File("in.csv"), kind, false, encoding));
        return preview;
    }

    // The UTF-8 text a preview cell shows.
    static std::string Shown(const ListPreviewField &field)
    {
        std::string text;
        for (const ListPreviewPiece &piece : PreviewPieces(field))
            text += piece.text;
        return text;
    }

    TempDir dir;
};

} // namespace

TEST_F(ListImportPreviewTest, DetectionTellsUtf8FromCodePage932)
{
    struct Case {
        const char *what;
        std::string bytes;
        ListEncoding encoding;
        bool utf8;
        std::string field1; // address line 1 as shown
    };
    const Case cases[] = {
        {"UTF-8 without a byte-order mark", "1,東京都\r\n", ListEncoding::Detect, true, "東京都"},
        {"UTF-8 with a byte-order mark", kBom + "1,東京都\r\n", ListEncoding::Detect, true, "東京都"},
        {"byte-order mark, ASCII only", kBom + "1,abc\r\n", ListEncoding::Detect, true, "ａｂｃ"},
        // 表 and ソ end in the byte 0x5C; neither is UTF-8, and no field is cut at them.
        {"code page 932 with trail bytes 0x5C", Sj("1,表示ソフト,x\r\n"), ListEncoding::Detect, false,
         "表示ソフト"},
        {"ASCII only", "1,abc\r\n", ListEncoding::Detect, false, "ａｂｃ"},
        // ﾅｶ (C5 B6) is also a well-formed two-byte UTF-8 character.
        {"half-width katakana pairs in code page 932", Sj("1,ﾅｶ\r\n"), ListEncoding::Detect, false, "ナカ"},
        // Characters written the way other systems' tables map them, a voiced mark written apart, a
        // variation selector: each has one code-page-932 form.
        {"UTF-8 forms other systems write", "1,Ａ—Ｂ‖¢£¬¥か\u3099葛\U000E0100\r\n", ListEncoding::Detect,
         true, "Ａ―Ｂ∥￠￡￢￥が葛"},
        {"UTF-8 on the second line after a code-page-932 one", Sj("1,東京\r\n") + "2,大阪\r\n",
         ListEncoding::Detect, false, "東京"},
        {"UTF-8 read as Shift_JIS", "1,東京都\r\n", ListEncoding::Cp932, false, "譚ア莠ャ驛ス"},
        {"Shift_JIS read as UTF-8", Sj("1,東京\r\n"), ListEncoding::Utf8, true, "■■■■"},
        {"byte-order mark skipped when UTF-8 is chosen", kBom + "1,東京都\r\n", ListEncoding::Utf8, true,
         "東京都"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CListImportPreview p = Preview(c.bytes, c.encoding);
        EXPECT_EQ(p.IsUtf8(), c.utf8);
        ASSERT_FALSE(p.Rows().empty());
        EXPECT_EQ(Shown(p.Rows()[0][1]), c.field1);
    }
    // A byte-order mark read as Shift_JIS is a character of its own and spoils the first field.
    EXPECT_NE(Shown(Preview(kBom + "100-0001,a\r\n", ListEncoding::Cp932).Rows()[0][0]), "１００－０００１");
}

TEST_F(ListImportPreviewTest, TheImportStoresExactlyWhatThePreviewShows)
{
    struct Case {
        const char *what;
        std::string bytes;
        int kind;
        ListEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8 with lost characters and rules",
         "100-0001,東京😀都,a b,,,山田 太郎,A1-2,x,y\r\n〒1,,,,,,bad\r\n", DATAKIND_ADDRESS,
         ListEncoding::Detect},
        {"the same bytes read as Shift_JIS", "100-0001,東京😀都,a b,,,山田 太郎,A1-2\r\n", DATAKIND_ADDRESS,
         ListEncoding::Cp932},
        {"code page 932, tabs, stray bytes", Sj("山田\tﾀﾛｳ\t") + "\xFF\x80" + "\t\"q\"\"x\"\r\n\r\n",
         DATAKIND_NAME, ListEncoding::Detect},
        {"more lines than slots", Lines(150), DATAKIND_ADDRESS, ListEncoding::Detect},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CListImportPreview p = Preview(c.bytes, c.encoding, c.kind);
        MEMORYIMAGE image;
        test::PutAddress(image, 0, {"old"});
        GetEntry(image, c.kind, 0)->wGroup = 3;
        const ListCommandResult r = ImportList(image, c.kind, dir.File("in.csv"), c.encoding);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(size_t(r.slots), p.Rows().size());
        EXPECT_EQ(r.replaced, p.Replaced());
        for (size_t slot = 0; slot < p.Rows().size(); ++slot)
            for (size_t f = 0; f < p.Rows()[slot].size(); ++f)
                EXPECT_EQ(RawFieldOf(image, c.kind, int(slot), int(f)), p.Rows()[slot][f].text)
                    << "slot " << slot << " field " << f;
        EXPECT_EQ(GetEntry(image, c.kind, 0)->wGroup, 3);
    }
}

TEST_F(ListImportPreviewTest, OnlyStoredCharactersWithoutAFormAreMarked)
{
    // 😀 and 𠮷 have no code-page-932 form; a "■" in the file is an ordinary character; a postal code
    // with a lost character is invalid and empty; the name is cut after 20 characters, and the lost
    // character past that is neither marked nor counted.
    const std::string longName = std::string(20, 'x') + "😀";
    const CListImportPreview p = Preview("1😀,■😀会社𠮷,,,," + longName + "\r\n");
    const ListPreviewRow &row = p.Rows()[0];
    EXPECT_EQ(Shown(row[0]), "");
    EXPECT_EQ(Shown(row[1]), "■■会社■");
    EXPECT_EQ(row[1].substitutedAt, (std::vector<size_t>{2, 8}));
    EXPECT_TRUE(row[5].substitutedAt.empty());
    EXPECT_EQ(Shown(row[5]), "ｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘｘ");
    EXPECT_EQ(p.Replaced(), 2);
    const std::vector<ListPreviewPiece> pieces = PreviewPieces(row[1]);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_FALSE(pieces[0].substituted);
    EXPECT_TRUE(pieces[1].substituted);
    EXPECT_TRUE(pieces[3].substituted);

    // In a Shift_JIS file, bytes that are no character are the ones marked.
    const CListImportPreview sj = Preview(Sj("1,東") + "\xFD" + Sj("京 都") + "\r\n", ListEncoding::Cp932);
    EXPECT_EQ(Shown(sj.Rows()[0][1]), "東■京 都"); // the printer's half-width blank shows as a space
    EXPECT_EQ(sj.Rows()[0][1].substitutedAt, (std::vector<size_t>{2}));
}

TEST_F(ListImportPreviewTest, LinesPastTheCapacityAreCountedNotShown)
{
    CListImportPreview p = Preview(Lines(150));
    EXPECT_EQ(p.Rows().size(), 100u);
    EXPECT_EQ(p.Dropped(), 50u);
    EXPECT_EQ(p.Separator(), ',');

    // Counted by their line ends, a last line without one included, empty lines too.
    p = Preview(Lines(101) + "\n\r\nlast");
    EXPECT_EQ(p.Rows().size(), 100u);
    EXPECT_EQ(p.Dropped(), 4u);

    p = Preview(Lines(3));
    EXPECT_EQ(p.Rows().size(), 3u);
    EXPECT_EQ(p.Dropped(), 0u);

    // Names hold 40; a skipped header line is neither shown nor dropped.
    test::WriteWholeFile(dir.File("n.txt"), "h\th\r\n" + Lines(41));
    ASSERT_TRUE(p.Read(dir.File("n.txt"), DATAKIND_NAME, true, ListEncoding::Detect));
    EXPECT_EQ(p.Rows().size(), 40u);
    EXPECT_EQ(p.Dropped(), 1u);
    EXPECT_EQ(p.Separator(), '\t');
    EXPECT_EQ(Shown(p.Rows()[0][0]), "１０００００１"); // names keep seven characters
}

TEST_F(ListImportPreviewTest, AFileThatCannotBeReadGivesNoPreview)
{
    CListImportPreview p;
    EXPECT_FALSE(p.Read(dir.File("missing.csv"), DATAKIND_ADDRESS, false, ListEncoding::Detect));
    EXPECT_FALSE(p.Read(dir.Path().string(), DATAKIND_ADDRESS, false, ListEncoding::Detect)); // a folder
    test::WriteWholeFile(dir.File("in.csv"), "1,a\r\n");
    EXPECT_FALSE(p.Read(dir.File("in.csv"), DATAKIND_GLYPH, false, ListEncoding::Detect));
    EXPECT_TRUE(p.Rows().empty());
    // UTF-16 text, as spreadsheets save "Unicode text", in either byte order and under every choice.
    for (const char *bom : {"\xFF\xFE", "\xFE\xFF"}) {
        test::WriteWholeFile(dir.File("u16.txt"), bom + std::string("1\0,\0a\0\r\0\n\0", 10));
        for (ListEncoding e : {ListEncoding::Detect, ListEncoding::Cp932, ListEncoding::Utf8})
            EXPECT_FALSE(p.Read(dir.File("u16.txt"), DATAKIND_ADDRESS, false, e));
    }
    MEMORYIMAGE image;
    const ListCommandResult r =
        ApplyListImport(image, PrepareListImport(DATAKIND_ADDRESS, dir.File("missing.csv")));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(image.bModified, 0);
}

// Another encoding is decoded from the lines read, never from the file again: after the file is
// replaced, each encoding shows what a fresh read of the first file in it shows, header and BOM rules
// included, with the same separator and dropped count.
TEST_F(ListImportPreviewTest, AnotherEncodingIsDecodedFromTheLinesRead)
{
    const std::string first = kBom + "header\r\n1\t東京都\r\n2\tｱｲ\r\n" + Lines(45);
    test::WriteWholeFile(dir.File("first.txt"), first);
    CListImportPreview p;
    ASSERT_TRUE(p.Read(dir.File("first.txt"), DATAKIND_NAME, true, ListEncoding::Detect));
    test::WriteWholeFile(dir.File("first.txt"), "9,other\r\n");
    test::WriteWholeFile(dir.File("copy.txt"), first);
    for (const ListEncoding encoding : {ListEncoding::Cp932, ListEncoding::Utf8, ListEncoding::Detect}) {
        CListImportPreview fresh;
        ASSERT_TRUE(fresh.Read(dir.File("copy.txt"), DATAKIND_NAME, true, encoding));
        ASSERT_TRUE(p.Decode(encoding));
        EXPECT_EQ(p.IsUtf8(), fresh.IsUtf8());
        EXPECT_EQ(p.Separator(), '\t');
        EXPECT_EQ(p.Dropped(), fresh.Dropped());
        EXPECT_EQ(p.Replaced(), fresh.Replaced());
        ASSERT_EQ(p.Rows().size(), fresh.Rows().size());
        for (size_t r = 0; r < p.Rows().size(); ++r)
            for (size_t f = 0; f < p.Rows()[r].size(); ++f)
                EXPECT_EQ(p.Rows()[r][f].text, fresh.Rows()[r][f].text) << r << "/" << f;
    }
    EXPECT_FALSE(CListImportPreview().Decode(ListEncoding::Detect)); // nothing was read
}
