/*
 * Checks the captions, preview lines and glyph bitmaps derived from entry payloads, from a single
 * character code up to a slot of a whole image. Payloads are put together in memory, stored in a
 * MEMORYENTRY and read back through the display functions, whose code page 932 results pass
 * through U before they are compared with readable text. The later glyph tests work on raw payload
 * bytes, so that they can leave patterns out or damage a length. The last test runs the same
 * functions over cut and random payloads to hold read positions and line counts within their
 * limits.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "EntryFixtures.h"
#include "glyph/GlyphPreview.h"
#include "model/EntryText.h"

namespace nubo {
namespace {

using test::PayloadBuilder;
using test::SetEntry;
using test::Sjis;

// Code-page-932 text shown as UTF-8, so expectations read as the program shows them.
std::string U(const std::string &cp932)
{
    return Cp932ToUtf8(cp932);
}

std::vector<std::string> U(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &l : lines)
        out.push_back(U(l));
    return out;
}

// Returns the text lines only and drops both bitmaps, so tests that look at glyph patterns call
// the preview functions directly.
std::vector<std::string> Preview(const MEMORYENTRY &entry, int kind)
{
    std::vector<std::string> lines;
    MonoBitmap small;
    MonoBitmap large;
    GetEntryPreview(entry, kind, lines, small, large);
    return U(lines);
}

TEST(EntryText, DisplayTextOfEachCodeRange)
{
    const std::string kept = "kept";
    struct Case {
        unsigned code;
        std::string shown; // "kept" = the code's own two bytes
    };
    // Many of the codes stand on either side of a range edge: 0x81CD is kept and 0x81CE is not,
    // 0x81D9 is not and 0x81DA is kept again. 0xECA5 and 0xECA6 become a full-width and a
    // half-width blank, while their neighbour 0xECA7 gets the substitute.
    const Case cases[] = {
        {0x82A0, kept},        {0xECA5, "\x81\x40"},  {0xECA6, " "},         {0x81CF, kSubstitute},
        {0x81D0, kSubstitute}, {0x82F2, kSubstitute}, {0x82F4, kSubstitute}, {0x82F1, kept},
        {0x8140, kept},        {0x81CD, kept},        {0x81CE, kSubstitute}, {0x81D9, kSubstitute},
        {0x81DA, kept},        {0x8491, kept},        {0x8492, kSubstitute}, {0x873F, kSubstitute},
        {0x8740, kept},        {0x879C, kept},        {0x879D, kSubstitute}, {0x889E, kSubstitute},
        {0x889F, kept},        {0x9FFE, kept},        {0x9FFF, kSubstitute}, {0xE03F, kSubstitute},
        {0xE040, kept},        {0xEAA5, kept},        {0xEAA6, kSubstitute}, {0x4142, kSubstitute},
        {0xECA7, kSubstitute},
    };
    for (const Case &c : cases) {
        // The zero pair ends the run and next has to point behind it: two bytes of code and two of
        // terminator give 4, whether the code is kept or replaced.
        const Bytes run = {uint8_t(c.code >> 8), uint8_t(c.code), 0, 0};
        const DisplayText text = MakeDisplayText(test::View(run), 0);
        const std::string expected = c.shown == kept ? std::string{char(c.code >> 8), char(c.code)} : c.shown;
        EXPECT_EQ(text.text, expected) << std::hex << c.code;
        EXPECT_EQ(text.next, 4u) << std::hex << c.code;
    }
}

TEST(EntryText, DisplayTextStopsAtAPairThatStartsWithZeroOrAtTheEnd)
{
    // Only the first byte of a pair can end the run. 0xEC 0x00 therefore still counts as a
    // character and shows as the substitute, while 0x00 0x41 stops the text although its second
    // byte is not zero. Next is then 6, just behind that pair, and the last two bytes stay unread.
    const Bytes run = {0x82, 0xA0, 0xEC, 0x00, 0x00, 0x41, 0x82, 0xA2};
    const DisplayText text = MakeDisplayText(test::View(run), 0);
    EXPECT_EQ(U(text.text), "あ■");
    EXPECT_EQ(text.next, 6u);

    // The odd byte at the end forms no pair, so it adds no text but is still consumed: next is 3,
    // the size. A start at 7, beyond the end, is brought back to the same value.
    const Bytes cut = {0x82, 0xA0, 0x82};
    const DisplayText rest = MakeDisplayText(test::View(cut), 0);
    EXPECT_EQ(U(rest.text), "あ");
    EXPECT_EQ(rest.next, 3u);
    EXPECT_EQ(MakeDisplayText(test::View(cut), 7).next, 3u);
}

TEST(EntryText, GroupLabel)
{
    MEMORYENTRY entry;
    SetEntry(entry, PayloadBuilder(0x02).End(), 2);
    EXPECT_EQ(U(MakeGroupLabel(entry)), "Ｇ２　グループ無");
    SetEntry(entry, PayloadBuilder(0x02, {}, Sjis("営業")).End(), 0);
    EXPECT_EQ(U(MakeGroupLabel(entry)), "Ｇ０　営業");
    entry.wGroup = 12;
    EXPECT_EQ(U(MakeGroupLabel(entry)), "Ｇ１２　営業");
    // The largest 16-bit group number, to show that the label has room for five full-width digits.
    entry.wGroup = 65535;
    EXPECT_EQ(U(MakeGroupLabel(entry)), "Ｇ６５５３５　営業");
}

TEST(EntryText, FileTitleWithUndisplayableCodeAndHalfWidthBlank)
{
    MEMORYENTRY entry;
    // Four codes make up the title: 0x82F2 cannot be displayed and turns into the square, and
    // 0xECA6 turns into one half-width blank, which gives the caption its space before the last
    // character.
    const std::string title = Sjis("あ") + "\x82\xF2\xEC\xA6" + Sjis("い");
    SetEntry(entry, PayloadBuilder(0x01, title, Sjis("営業")).Control(0x30).Run(Sjis("本文")).End(), 3);
    EXPECT_EQ(U(GetEntryCaption(entry, DATAKIND_FILE)), "あ■ い");
    EXPECT_EQ(Preview(entry, DATAKIND_FILE),
              (std::vector<std::string>{"ﾌｧｲﾙ名　:あ■ い", "ﾌｧｲﾙ内容　:", "本文", "", "", "",
                                        "ｸﾞﾙｰﾌﾟ名　:Ｇ３　営業"}));
}

TEST(EntryText, FilePreviewParagraphsLinesAndSymbols)
{
    struct Case {
        const char *what;
        Bytes payload;
        std::vector<std::string> content; // lines 2 to 5
    };
    // The content area has four lines. A second 0x30 puts a paragraph mark on a line of its own,
    // while the first one adds nothing. When more than four lines are needed, the fourth becomes a
    // colon, so six lines show three and the colon, but exactly four show in full. In the symbols
    // case five controls give four squares, so one of them is skipped, and two 0x10 in a row leave
    // an empty line between the texts.
    const Case cases[] = {
        {"two paragraphs of one line",
         PayloadBuilder(0x01, Sjis("票")).Control(0x30).Run(Sjis("一")).Control(0x30).Run(Sjis("二")).End(),
         {"一", "(改段落)", "二", ""}},
        {"six lines are cut after three",
         PayloadBuilder(0x01, Sjis("票"))
             .Control(0x30)
             .Run(Sjis("一"))
             .Control(0x10)
             .Run(Sjis("二"))
             .Control(0x10)
             .Run(Sjis("三"))
             .Control(0x10)
             .Run(Sjis("四"))
             .Control(0x10)
             .Run(Sjis("五"))
             .Control(0x70)
             .Run(Sjis("六"))
             .End(),
         {"一", "二", "三", ":"}},
        {"four lines fit exactly",
         PayloadBuilder(0x01, Sjis("票"))
             .Control(0x30)
             .Run(Sjis("一"))
             .Control(0x10)
             .Run(Sjis("二"))
             .Control(0x10)
             .Run(Sjis("三"))
             .Control(0x10)
             .Run(Sjis("四"))
             .End(),
         {"一", "二", "三", "四"}},
        {"symbols, ignored records and text before any paragraph",
         PayloadBuilder(0x01, Sjis("票"))
             .Run(Sjis("前"))
             .Control(0x40, {0x01, 0x01, 0x05})
             .Control(0x72, {0x01, 0x01, 0x05})
             .Control(0x42)
             .Control(0x50)
             .Control(0x60)
             .Control(0x10)
             .Control(0x10)
             .Run(Sjis("後"))
             .End(),
         {"前■■■■", "", "後", ""}},
        {"no records", PayloadBuilder(0x01, Sjis("票")).End(), {"", "", "", ""}},
    };
    for (const Case &c : cases) {
        MEMORYENTRY entry;
        SetEntry(entry, c.payload);
        const std::vector<std::string> lines = Preview(entry, DATAKIND_FILE);
        ASSERT_EQ(lines.size(), kFilePreviewLines) << c.what;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 6), c.content) << c.what;
        EXPECT_EQ(lines[6], "ｸﾞﾙｰﾌﾟ名　:Ｇ０　グループ無") << c.what;
    }
}

TEST(EntryText, AddressWithOnlyTheNameFieldHasNoCaption)
{
    MEMORYENTRY entry;
    BuildAddressEntry(entry, {"", "", "", "", "", Sjis("山田太郎")});
    EXPECT_EQ(GetEntryCaption(entry, DATAKIND_ADDRESS), "");
    EXPECT_EQ(Preview(entry, DATAKIND_ADDRESS),
              (std::vector<std::string>{"住所　:", "", "", "", "", "", "山田太郎", "",
                                        "ｸﾞﾙｰﾌﾟ名　:Ｇ０　グループ無"}));

    BuildAddressEntry(entry, {Sjis("１００－０００１"), Sjis("東京都"), "", "", "", "", Sjis("バーコード")});
    entry.wGroup = 4;
    EXPECT_EQ(U(GetEntryCaption(entry, DATAKIND_ADDRESS)), "東京都");
    const std::vector<std::string> lines = Preview(entry, DATAKIND_ADDRESS);
    EXPECT_EQ(lines[1], "１００－０００１");
    EXPECT_EQ(lines[7], "バーコード");
    EXPECT_EQ(lines[8], "ｸﾞﾙｰﾌﾟ名　:Ｇ４　グループ無");

    // An address row that was all empty carries the printer's half-width blank in field 1.
    BuildAddressEntry(entry, {});
    EXPECT_EQ(GetEntryCaption(entry, DATAKIND_ADDRESS), " ");
}

TEST(EntryText, FieldsAreFoundByTheirIndexWhereverTheyStand)
{
    MEMORYENTRY entry;
    // The fields stand out of order, 3 before 1, and a control comes before the first of them.
    // Inside field 1 the empty run does not end the text, and the 0x60 control adds a square
    // between the two characters, which gives three characters in all.
    SetEntry(entry, PayloadBuilder(0x02)
                        .Control(0x72, {0x01, 0x01, 0x09})
                        .Field(3, Sjis("会社"))
                        .Field(1, Sjis("東"))
                        .EmptyRun()
                        .Control(0x60, {0x01, 0x02, 0x81, 0x9A})
                        .Run(Sjis("京"))
                        .Control(0x30, {0x81, 0x01, 0x02}) // a field record without an index item
                        .Field(200, Sjis("外"))
                        .End());
    EXPECT_EQ(U(GetFieldText(entry, 1)), "東■京");
    EXPECT_EQ(U(GetFieldText(entry, 3)), "会社");
    EXPECT_EQ(GetFieldText(entry, 0), "");
    // Index 200 is far beyond the fields that have a preview line, yet a direct lookup still finds
    // it.
    EXPECT_EQ(U(GetFieldText(entry, 200)), "外");
    const std::vector<std::string> lines = Preview(entry, DATAKIND_ADDRESS);
    ASSERT_EQ(lines.size(), kAddressPreviewLines);
    EXPECT_EQ(lines[2], "東■京");
    EXPECT_EQ(lines[4], "会社");

    MEMORYENTRY none;
    EXPECT_EQ(GetFieldText(none, 0), "");
}

TEST(EntryText, NameCaptionAndReadingLines)
{
    MEMORYENTRY entry;
    // The family and given names are joined without a blank, and so are their two readings. The
    // reading gets a line of its own below its heading, while the name shares a line with its
    // label.
    BuildNameEntry(entry, {Sjis("鈴木"), Sjis("花子"), Sjis("すずき"), Sjis("はなこ")});
    entry.wGroup = 1;
    SetGroupName(entry, Sjis("家族"));
    EXPECT_EQ(U(GetEntryCaption(entry, DATAKIND_NAME)), "鈴木花子");
    EXPECT_EQ(Preview(entry, DATAKIND_NAME),
              (std::vector<std::string>{"ふりがな　:", "すずきはなこ", "名前　:鈴木花子",
                                        "ｸﾞﾙｰﾌﾟ名　:Ｇ１　家族"}));
}

TEST(EntryText, SlotsWithoutPayloadShowNothing)
{
    auto image = std::make_unique<MEMORYIMAGE>();
    image->names[5].bPresent = 1; // present, no payload
    std::vector<std::string> lines = {"stale"};
    MonoBitmap small;
    MonoBitmap large;
    small.Create(4, 4);
    large.Create(4, 4);
    for (int kind = 0; kind < kKindCount; ++kind) {
        // The old line is put back for each kind, so every call has to clear the list itself. The
        // bitmaps are filled only once before the loop and are checked after it.
        lines = {"stale"};
        GetEntryPreview(*image, kind, 5, lines, small, large);
        EXPECT_TRUE(lines.empty()) << kind;
        EXPECT_EQ(GetEntryCaption(*image, kind, 5), "") << kind;
    }
    EXPECT_TRUE(small.IsEmpty());
    EXPECT_TRUE(large.IsEmpty());
    lines = {"stale"};
    GetEntryPreview(*image, DATAKIND_NAME, 40, lines, small, large); // outside the table
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(GetEntryCaption(*image, DATAKIND_GLYPH, -1), "");
}

TEST(EntryText, GlyphPreviewShowsTheSmallestAndLargestPatternsUpright)
{
    const auto glyphs = test::SampleGlyphs();
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, glyphs, Sjis("かな")));
    EXPECT_EQ(U(GetEntryCaption(entry, DATAKIND_GLYPH)), "かな");

    std::vector<std::string> lines;
    MonoBitmap small;
    MonoBitmap large;
    GetEntryPreview(entry, DATAKIND_GLYPH, lines, small, large);
    EXPECT_EQ(U(lines), std::vector<std::string>{"読み　:かな"});
    // The first sample is the smallest pattern and the seventh the largest; the sizes in between
    // do not show up in the preview.
    EXPECT_EQ(small, MonoBitmap::FromGlyph(glyphs[0]));
    EXPECT_EQ(large, MonoBitmap::FromGlyph(glyphs[6]));
    EXPECT_EQ(small.Width(), 16);
    // The pair of mirrored positions tells an upright pattern from one with rows and columns
    // swapped: (8, 5) is set and (5, 8) is not.
    EXPECT_TRUE(small.GetDot(8, 5));
    EXPECT_FALSE(small.GetDot(5, 8));
}

TEST(EntryText, AGlyphWithOnlyThe48DotPatternHasOnlyTheLargeBitmap)
{
    CGlyph glyph;
    glyph.Clear();
    glyph.SetDot(1, 2);
    glyph.SetDot(47, 0);
    Bytes payload = {0x10, 0x01};
    const std::string reading = Sjis("あ");
    payload.insert(payload.end(), reading.begin(), reading.end());
    payload.insert(payload.end(), {0, 0, 0, 0});
    // The offset is taken before the resize, while the size still marks the end of the header. The
    // vector then grows by exactly the space the block needs, because the block is written in
    // place.
    const size_t blockAt = payload.size();
    payload.resize(blockAt + StoredBlockSize(glyph));
    ASSERT_TRUE(WriteStoredBlock(payload, blockAt, glyph).has_value());
    payload.insert(payload.end(), {0x0D, 0x0A});

    MonoBitmap small;
    MonoBitmap large;
    small.Create(2, 2);
    MakeGlyphPreviewBitmaps(test::View(payload), small, large);
    // A pattern that stands alone goes to the large bitmap, and the small one is emptied even
    // though it held a 2 by 2 picture before the call.
    EXPECT_TRUE(small.IsEmpty());
    EXPECT_EQ(large, MonoBitmap::FromGlyph(glyph));

    // Patterns whose size items are missing count as 0 and decode to nothing.
    const Bytes bare = PayloadBuilder(0x10, Sjis("あ")).Control(0x00).End();
    MakeGlyphPreviewBitmaps(test::View(bare), small, large);
    EXPECT_TRUE(small.IsEmpty());
    EXPECT_TRUE(large.IsEmpty());
}

TEST(EntryText, GlyphPreviewWalksThePatternsAsTheEditorDoes)
{
    const auto glyphs = test::SampleGlyphs();
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildGlyphEntry(entry, glyphs, Sjis("か")));
    Bytes payload(entry.Payload().begin(), entry.Payload().end());
    // The 16-dot pattern's data length item cut to one byte, 0x20: read big-endian it claims 0x2000
    // bytes, so the walk ends after this pattern, as it does for the sizes the editor offers.
    const size_t lengthItem = 6 + 2 + 8;
    ASSERT_EQ(payload[lengthItem], 0x02);
    payload[lengthItem + 1] = 0x01;
    payload[lengthItem + 2] = 0x20;
    payload[lengthItem + 3] = 0x00;
    // Only the lowest bit is set, so the size mask sees the first pattern and none of those behind
    // it, although their bytes are still in the payload.
    ASSERT_EQ(GetGlyphSizeMask(test::View(payload)), 1);

    MonoBitmap small;
    MonoBitmap large;
    MakeGlyphPreviewBitmaps(test::View(payload), small, large);
    EXPECT_TRUE(small.IsEmpty());
    // With the walk over after one pattern, the 16-dot glyph counts as the only one and fills the
    // large bitmap, just as a lone 48-dot glyph does.
    EXPECT_EQ(large, MonoBitmap::FromGlyph(glyphs[0]));
}

// Every function on every cut of real payloads and on random bytes: no read outside the payload
// (the sanitizer build checks), and the previews keep their line counts.
TEST(EntryText, CutAndGarbagePayloadsStayInsideTheirBytes)
{
    std::vector<Bytes> payloads;
    payloads.push_back(test::SampleLabelFile());
    MEMORYENTRY built;
    BuildAddressEntry(built, {Sjis("１"), Sjis("東京"), "", "", "", Sjis("山田")});
    payloads.emplace_back(built.Payload().begin(), built.Payload().end());
    BuildNameEntry(built, {Sjis("鈴木"), Sjis("花子"), Sjis("すずき")});
    payloads.emplace_back(built.Payload().begin(), built.Payload().end());
    BuildGlyphEntry(built, test::SampleGlyphs(), Sjis("かな"));
    payloads.emplace_back(built.Payload().begin(), built.Payload().end());

    std::vector<Bytes> inputs;
    for (const Bytes &p : payloads) {
        // Cuts start at one byte, since an entry without payload shows no lines at all and would
        // fail the line count check further down.
        for (size_t n = 1; n <= p.size(); ++n)
            inputs.emplace_back(p.begin(), p.begin() + long(n));
    }
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(4);
    const uint8_t alphabet[] = {0x00, 0x00, 0x01, 0x02, 0x0D, 0x0A, 0x10,
                                0x30, 0x60, 0x80, 0x82, 0xA0, 0xEC, 0xFF};
    // Lengths run from 1 to 80, so each random input also goes through the position loop below.
    // About two bytes in three come from the alphabet, where zero stands twice and is drawn twice
    // as often; this makes terminators and control bytes far more frequent than with evenly spread
    // values.
    for (int i = 0; i < 3000; ++i) {
        Bytes b(1 + random() % 80);
        for (uint8_t &x : b)
            x = random() % 3 ? alphabet[random() % sizeof(alphabet)] : uint8_t(random());
        inputs.push_back(b);
    }

    // Indexed by kind, so the order has to follow the kind numbers: file, address, name, glyph.
    const size_t expectedLines[] = {kFilePreviewLines, kAddressPreviewLines, kNamePreviewLines,
                                    kGlyphPreviewLines};
    for (const Bytes &input : inputs) {
        MEMORYENTRY entry;
        SetEntry(entry, input, uint16_t(input.size()));
        // Each input is shown as every kind, including kinds its first byte does not match,
        // because the line count must depend on the kind asked for and not on the payload.
        for (int kind = 0; kind < kKindCount; ++kind) {
            std::vector<std::string> lines;
            MonoBitmap small;
            MonoBitmap large;
            GetEntryPreview(entry, kind, lines, small, large);
            ASSERT_EQ(lines.size(), expectedLines[kind]);
            GetEntryCaption(entry, kind);
        }
        for (int field = 0; field < 8; ++field)
            GetFieldText(entry, field);
        if (input.size() > 80)
            continue; // every position of the short inputs is enough
        // Starts include the size itself and one position past it. For a payload of 3 bytes that
        // means 0 to 4, and next must not exceed 3 for any of them.
        for (size_t pos = 0; pos <= input.size() + 1; ++pos) {
            EXPECT_LE(MakeDisplayText(test::View(input), pos).next, input.size());
            EXPECT_LE(GatherFieldText(test::View(input), pos).next, input.size());
        }
    }
}

} // namespace
} // namespace nubo
