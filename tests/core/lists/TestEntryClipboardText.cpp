// Entries as plain text for other programs, and text from them read by the rules of a list import.

#include "ListTestHelpers.h"
#include "lists/CListImportPreview.h"
#include "lists/EntryClipboardText.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::PutAddress;
using nubo::test::PutName;
using nubo::test::Sj;

namespace {

// Gives pointers into the image, not copies, in the order of the slots asked for. The image has to
// outlive the result, and a later write to a slot shows through its pointer.
std::vector<const MEMORYENTRY *> Slots(const MEMORYIMAGE &image, int kind, std::vector<int> slots)
{
    std::vector<const MEMORYENTRY *> entries;
    for (int slot : slots)
        entries.push_back(GetEntry(image, kind, slot));
    return entries;
}

// The rows of a preview as the lists show them, fields joined by '|'.
std::vector<std::string> ShownRows(const CListImportPreview &preview)
{
    // An empty field still gets its bar, so the bars show how many fields a row has: six in an
    // address row, three in a name row, even where the line read had fewer separators.
    std::vector<std::string> rows;
    for (const ListPreviewRow &row : preview.Rows()) {
        std::string line;
        for (size_t f = 0; f < row.size(); ++f)
            line += (f > 0 ? "|" : "") + ShownFieldText(row[f].text);
        rows.push_back(line);
    }
    return rows;
}

} // namespace

TEST(EntryClipboardText, EntriesBecomeOneLineEachWithTabSeparatedFields)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    PutAddress(*image, 0, {"１００－０００１", "東京都", "", "", "", "山田", "Ａ１－２"});
    // Slot arguments count from 0 while the remark below counts from 1: index 1 is skipped here,
    // and that is the empty "slot 2" which gives no line.
    PutAddress(*image, 2, {"", "大阪府　北区", "梅田ビル"});
    // Built from no fields, this entry still counts as present: its line below holds a single
    // space in the second column and nothing else.
    BuildAddressEntry(*GetEntry(*image, DATAKIND_ADDRESS, 3), {}); // the blank of an empty record
    PutName(*image, 0, {"山田", "太郎", "やまだ", "たろう"});

    // The empty slot 2 gives no line.
    EXPECT_EQ(EntriesToClipboardText(Slots(*image, DATAKIND_ADDRESS, {0, 1, 2, 3}), DATAKIND_ADDRESS),
              "１００－０００１\t東京都\t\t\t\t山田\tＡ１－２\n"
              "\t大阪府　北区\t梅田ビル\t\t\t\t\n"
              "\t \t\t\t\t\t\n");
    EXPECT_EQ(EntriesToClipboardText(Slots(*image, DATAKIND_NAME, {0}), DATAKIND_NAME),
              "山田\t太郎\tやまだ\tたろう\n");
    // The slot passed holds a filled address entry, so the empty result comes from the kind asked
    // for and not from a lack of data.
    EXPECT_EQ(EntriesToClipboardText(Slots(*image, DATAKIND_ADDRESS, {0}), DATAKIND_GLYPH), "");
}

TEST(EntryClipboardText, PastedTextIsReadByTheListRules)
{
    struct Case {
        const char *what;
        std::string text;
        int kind;
        char separator;
        std::vector<std::string> rows;
        // Lines that took no slot. Only the cases that skip lines give it a value; the others rely
        // on the 0.
        size_t blank = 0;
    };
    // The separator is expected as a result and is never passed in: a tab near the start of the
    // text selects tab, otherwise comma. In the case of ten line feeds before "a\tb" the tab
    // stands on line eleven, so comma is chosen, the tab vanishes as a control character and "ａｂ"
    // lands in one field.
    const Case cases[] = {
        {"spreadsheet rows",
         "100-0001\t東京都\r\n\tabc\r\n",
         DATAKIND_ADDRESS,
         '\t',
         {"１００－０００１|東京都|||||", "|ａｂｃ|||||"}},
        {"a mail's comma-separated lines",
         "山田,太郎\n佐藤,花子",
         DATAKIND_NAME,
         ',',
         {"山田|太郎||", "佐藤|花子||"}},
        {"quoted fields keep commas and quotes",
         "\"a,b\",\"\"\"hi\"\"\",c",
         DATAKIND_NAME,
         ',',
         {"ａ，ｂ|”ｈｉ”|ｃ|"}},
        {"a cell of two lines stays one field",
         "\"1-2\n3\"\tx\r\ny\n",
         DATAKIND_NAME,
         '\t',
         {"１－２ ３|ｘ||", "ｙ|||"}},
        // The tab is dropped as every control character is; the empty lines take no slot.
        {"a tab after the tenth line does not decide",
         std::string(10, '\n') + "a\tb",
         DATAKIND_NAME,
         ',',
         {"ａｂ|||"},
         10},
        {"a quote never closed quotes nothing", "\"a\nb\n", DATAKIND_NAME, ',', {"ａ|||", "ｂ|||"}},
        {"an empty line takes no slot", "a\n\nb\n", DATAKIND_NAME, ',', {"ａ|||", "ｂ|||"}, 1},
        {"a line the postal code rule empties takes no slot",
         "東京都\n1000001,東京都\n",
         DATAKIND_ADDRESS,
         ',',
         {"１００－０００１|東京都|||||"},
         1},
        {"a byte-order mark is no text", "\xEF\xBB\xBFx", DATAKIND_NAME, ',', {"ｘ|||"}},
        {"nothing", "", DATAKIND_NAME, ',', {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CListImportPreview preview;
        ASSERT_TRUE(preview.ReadText(c.text, c.kind));
        EXPECT_EQ(preview.Separator(), c.separator);
        EXPECT_EQ(ShownRows(preview), c.rows);
        EXPECT_EQ(preview.Blank(), c.blank);
    }
    CListImportPreview preview;
    // Empty text is read successfully and gives no rows, but a kind without list fields is
    // refused, and so is a start slot equal to the slot count: the last valid start is kNameSlots
    // - 1.
    EXPECT_FALSE(preview.ReadText("a", DATAKIND_GLYPH));
    EXPECT_FALSE(preview.ReadText("a", DATAKIND_NAME, size_t(kNameSlots)));
}

TEST(EntryClipboardText, FieldsTheRulesEmptyOrCutAreMarkedAndCounted)
{
    struct Case {
        const char *what;
        std::string text;
        int kind;
        // May be shorter than the row; the fields past its end are expected to have lost nothing.
        std::vector<FieldLoss> losses; // of the first row's fields
        // Counted over the whole text, not just the first row. In the last case both "東京都千代田区" and
        // "山田" fall in the postal code column and are emptied, which makes 2.
        int lost;
    };
    const Case cases[] = {
        {"a postal code the rule takes whole", "100-0001\t東京都", DATAKIND_ADDRESS, {}, 0},
        {"a postal code without its minus", "1000001\t東京都", DATAKIND_ADDRESS, {}, 0},
        {"a postal code with a mark before it",
         "〒100-0001\t東京都",
         DATAKIND_ADDRESS,
         {FieldLoss::Emptied},
         1},
        {"digits past the seventh", "100-00012\t東京都", DATAKIND_ADDRESS, {FieldLoss::Cut}, 1},
        {"forty characters cut to twenty",
         "\t" + std::string(40, 'a'),
         DATAKIND_ADDRESS,
         {FieldLoss::None, FieldLoss::Cut},
         1},
        {"a barcode of small letters",
         "1000001\t東京都\t\t\t\t山田\tabc-1",
         DATAKIND_ADDRESS,
         {FieldLoss::None, FieldLoss::None, FieldLoss::None, FieldLoss::None, FieldLoss::None,
          FieldLoss::None, FieldLoss::Emptied},
         1},
        {"a name cut to seven", "山田山田山田山田\t太郎", DATAKIND_NAME, {FieldLoss::Cut}, 1},
        // A line alone in the postal code column is emptied: the row takes no slot, the loss is told.
        {"a line without separators",
         "東京都千代田区\n山田\t太郎\n",
         DATAKIND_ADDRESS,
         {FieldLoss::Emptied},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CListImportPreview preview;
        ASSERT_TRUE(preview.ReadText(c.text, c.kind));
        ASSERT_FALSE(preview.Rows().empty());
        // Lines that take no slot are not among the rows, so in the last case this is the second
        // line: its "山田" was emptied and its "太郎" kept.
        const ListPreviewRow &row = preview.Rows()[0];
        for (size_t f = 0; f < row.size(); ++f)
            EXPECT_EQ(row[f].loss, f < c.losses.size() ? c.losses[f] : FieldLoss::None) << f;
        EXPECT_EQ(preview.Lost(), c.lost);
    }
}

TEST(EntryClipboardText, ClipboardBytesAreDecodedByTheirCharsetOrByWhatTheyAre)
{
    using namespace std::string_literals;
    const std::string utf8 = "100-0001\t東京都\n";
    const std::string sjis = Sj(utf8);
    // The s suffix is needed because the bytes contain zeros: built from a plain literal, the
    // string would end at the first one, after three bytes here and after two in the big-endian
    // text.
    const std::string utf16le = "\xFF\xFE\x31\x00\x09\x00\x71\x67\xAC\x4E\x0A\x00"s; // "1\t東京\n"
    const std::string utf16be = "\xFE\xFF\x00\x31\x00\x09\x67\x71\x4E\xAC\x00\x0A"s;
    struct Case {
        const char *what;
        std::string bytes;
        // Empty when no charset is named, which leaves the bytes to decide. Named UTF-16 without a
        // mark is read as little-endian: substr(2) cuts the mark off utf16le.
        const char *charset;
        ClipboardEncoding encoding;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8", utf8, "", ClipboardEncoding::Utf8, utf8},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + utf8, "", ClipboardEncoding::Utf8, utf8},
        {"Shift_JIS offered as UTF-8 text", sjis, "", ClipboardEncoding::Cp932, utf8},
        {"Shift_JIS named", sjis, "Shift_JIS", ClipboardEncoding::Cp932, utf8},
        {"code page 932 named", sjis, "windows-31j", ClipboardEncoding::Cp932, utf8},
        {"UTF-16 by its mark", utf16le, "", ClipboardEncoding::Utf16, "1\t東京\n"},
        {"UTF-16 big-endian by its mark", utf16be, "", ClipboardEncoding::Utf16, "1\t東京\n"},
        {"UTF-16 named without a mark", utf16le.substr(2), "UTF-16", ClipboardEncoding::Utf16, "1\t東京\n"},
        {"UTF-8 named", utf8, "utf-8", ClipboardEncoding::Utf8, utf8},
        {"a charset not known is detected", sjis, "x-unknown", ClipboardEncoding::Cp932, utf8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ClipboardText text = DecodeClipboardText(c.bytes, c.charset);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.utf8, c.text);
    }
}

TEST(EntryClipboardText, CopiedEntriesPasteBackAsTheyWereFromThePasteSlotOn)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    // The comma and the quotes in these entries are full-width characters, which neither separate
    // nor quote fields, so they must come back unchanged.
    PutAddress(*image, 0, {"１００－０００１", "東京都　港区", "", "株式会社Ａ，Ｂ", "", "山田", "Ａ１"});
    PutAddress(*image, 1, {"", "”引用”"});
    PutAddress(*image, 2, {"", "三番目"});
    const std::string text =
        EntriesToClipboardText(Slots(*image, DATAKIND_ADDRESS, {0, 1, 2}), DATAKIND_ADDRESS);

    // Pasted at slot 99 (0-based 98), two of the three fit; the third is counted as left out.
    CListImportPreview preview;
    // The start slot matters already when reading, as it sets how many rows fit: from 98 only
    // slots 98 and 99 remain. ApplyTo is given the same start.
    ASSERT_TRUE(preview.ReadText(text, DATAKIND_ADDRESS, 98));
    EXPECT_EQ(preview.Rows().size(), 2u);
    EXPECT_EQ(preview.Dropped(), 1u);
    // Set before the paste to show that pasting replaces the field texts of a slot but leaves its
    // group alone.
    GetEntry(*image, DATAKIND_ADDRESS, 98)->wGroup = 5;
    ASSERT_TRUE(preview.ApplyTo(*image, 98));
    for (int slot = 0; slot < 2; ++slot) {
        const PayloadView copied = GetEntry(*image, DATAKIND_ADDRESS, slot)->Payload();
        const PayloadView pasted = GetEntry(*image, DATAKIND_ADDRESS, 98 + slot)->Payload();
        EXPECT_EQ(Bytes(pasted.begin(), pasted.end()), Bytes(copied.begin(), copied.end())) << slot;
    }
    EXPECT_EQ(GetEntry(*image, DATAKIND_ADDRESS, 98)->wGroup, 5);
    // The first free slot after the sources stays empty: the rows went to the slot asked for, and
    // the entry left out was not put elsewhere.
    EXPECT_FALSE(IsPresent(*image, DATAKIND_ADDRESS, 3));
}
