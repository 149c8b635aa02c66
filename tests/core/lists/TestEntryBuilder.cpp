// The entry builder: the same field texts give the same stored bytes whether they are typed into one
// entry or imported from a list, and a typed field that the import would change is told apart.

#include "ListTestHelpers.h"
#include "lists/CEntryBuilder.h"
#include "lists/ListFile.h"

#include <gtest/gtest.h>

#include <optional>

using namespace nubo;
using nubo::test::RawFieldOf;
using nubo::test::Sj;
using nubo::test::TempDir;

namespace {

Bytes PayloadOf(const MEMORYENTRY &entry)
{
    const PayloadView p = entry.Payload();
    return Bytes(p.begin(), p.end());
}

// A UTF-8 list line of the fields, each quoted so that commas and quotes in it stay in the field.
std::string CsvLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) {
        line += f > 0 ? ",\"" : "\"";
        for (char c : fields[f])
            line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line + "\r\n";
}

// The payload an import of one line of these fields stores in slot 1.
Bytes Imported(const TempDir &dir, int kind, const std::vector<std::string> &fields)
{
    test::WriteWholeFile(dir.File("in.csv"), CsvLine(fields));
    auto image = std::make_unique<MEMORYIMAGE>();
    const ListReadResult read = ReadListFile(*image, kind, dir.File("in.csv"), false, ListEncoding::Utf8);
    EXPECT_TRUE(read.opened);
    return PayloadOf(*GetEntry(*image, kind, 0));
}

} // namespace

TEST(EntryBuilder, TypedFieldsStoreWhatTheirImportStores)
{
    struct Case {
        const char *what;
        int kind;
        std::vector<std::string> fields;
        std::optional<size_t> problemField; // the field the builder refuses, if any
        EntryFieldProblem problem;
        std::vector<std::string> stored; // the stored texts as the lists show them, leading fields only
    };
    const Case cases[] = {
        {"half-width postal code, address and barcode",
         DATAKIND_ADDRESS,
         {"100-0001", "東京都", "", "", "", "山田", "A1-2"},
         std::nullopt,
         EntryFieldProblem::None,
         {"１００－０００１", "東京都", "", "", "", "山田", "Ａ１－２"}},
        {"seven digits get their hyphen",
         DATAKIND_ADDRESS,
         {"1000001"},
         std::nullopt,
         EntryFieldProblem::None,
         {"１００－０００１"}},
        {"half-width katakana with marks and a space",
         DATAKIND_ADDRESS,
         {"", "ｶﾞｯｺｳ ﾊﾟﾝ"},
         std::nullopt,
         EntryFieldProblem::None,
         {"", "ガッコウ パン"}}, // the printer's blank shows as a blank
        {"twenty characters fit",
         DATAKIND_ADDRESS,
         {"", std::string(20, 'a')},
         std::nullopt,
         EntryFieldProblem::None,
         {}},
        {"no text at all keeps the record present",
         DATAKIND_ADDRESS,
         {},
         std::nullopt,
         EntryFieldProblem::None,
         {}},
        {"characters of the NEC rows",
         DATAKIND_NAME,
         {"①", "㈱"},
         std::nullopt,
         EntryFieldProblem::None,
         {"①", "㈱"}},
        {"a kanji of the IBM rows, which the lists cannot show",
         DATAKIND_NAME,
         {"髙橋", "一"},
         0,
         EntryFieldProblem::Undisplayable,
         {"■橋", "一"}},
        {"a postal code with 〒",
         DATAKIND_ADDRESS,
         {"〒100-0001", "東京都"},
         0,
         EntryFieldProblem::PostalCode,
         {"", "東京都"}},
        {"a postal code of only a hyphen", DATAKIND_ADDRESS, {"-"}, 0, EntryFieldProblem::PostalCode, {""}},
        {"a postal code of eight digits",
         DATAKIND_ADDRESS,
         {"100-00012"},
         0,
         EntryFieldProblem::PostalDigits,
         {"１００－０００１"}},
        {"a barcode in small letters",
         DATAKIND_ADDRESS,
         {"", "x", "", "", "", "", "a1-2"},
         6,
         EntryFieldProblem::Barcode,
         {"", "ｘ", "", "", "", "", ""}},
        {"twenty-one characters",
         DATAKIND_ADDRESS,
         {"", std::string(21, 'a')},
         1,
         EntryFieldProblem::TooLong,
         {"", "ａａａａａａａａａａａａａａａａａａａａ"}},
        {"eight characters of a name",
         DATAKIND_NAME,
         {"", "", "やまだたろうさん"},
         2,
         EntryFieldProblem::TooLong,
         {"", "", "やまだたろうさ"}},
        {"a character outside code page 932",
         DATAKIND_ADDRESS,
         {"", "𠮷野家"},
         1,
         EntryFieldProblem::Refused,
         {"", "■野家"}},
        {"a control character", DATAKIND_NAME, {"山\a田"}, 0, EntryFieldProblem::Control, {"山田"}},
    };
    TempDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CEntryBuilder builder(c.kind);
        for (size_t f = 0; f < c.fields.size(); ++f)
            builder.SetField(f, c.fields[f]);
        MEMORYENTRY typed;
        ASSERT_TRUE(CEntryBuilder::BuildEntry(c.kind, builder.StoredTexts(), typed));
        EXPECT_EQ(PayloadOf(typed), Imported(dir, c.kind, c.fields));

        EXPECT_EQ(builder.FirstProblem(), c.problemField);
        if (c.problemField) {
            EXPECT_EQ(builder.Field(*c.problemField).problem, c.problem);
        }
        MEMORYENTRY built;
        EXPECT_EQ(builder.Build(built), !c.problemField);
        if (!c.problemField) {
            EXPECT_EQ(PayloadOf(built), PayloadOf(typed));
        }
        for (size_t f = 0; f < c.stored.size(); ++f) {
            EXPECT_EQ(builder.Field(f).shown, c.stored[f]) << "field " << f;
        }
    }
}

TEST(EntryBuilder, TypingTellsWhatTheFieldHoldsAndWhy)
{
    // A space becomes the printer's half-width blank, which the lists show as a blank.
    EntryFieldCheck check = CEntryBuilder::CheckField(DATAKIND_NAME, 0, "ﾔﾏ ﾀﾞ");
    EXPECT_EQ(check.stored.text, Sj("ヤマ") + "\xEC\xA6" + Sj("ダ"));
    EXPECT_EQ(check.shown, "ヤマ ダ");
    EXPECT_EQ(check.charsLeft, 3);
    EXPECT_TRUE(check.ok());
    EXPECT_EQ(check.Message(), "");

    // The postal code counts the hyphen the rule puts in.
    EXPECT_EQ(CEntryBuilder::CheckField(DATAKIND_ADDRESS, 0, "100").charsLeft, 5);
    EXPECT_EQ(CEntryBuilder::CheckField(DATAKIND_ADDRESS, 0, "1000001").charsLeft, 0);

    check = CEntryBuilder::CheckField(DATAKIND_NAME, 1, "あいうえおかきく");
    EXPECT_EQ(check.charsLeft, -1);
    EXPECT_EQ(check.Message(), "長すぎます。全角7文字までです。");

    // The refused character is named, not shown as "■".
    check = CEntryBuilder::CheckField(DATAKIND_ADDRESS, 3, "株式会社😀");
    EXPECT_EQ(check.problem, EntryFieldProblem::Refused);
    EXPECT_EQ(check.Message(), "「😀」はプリンタで使えない文字のため入力できません。");
    EXPECT_EQ(CEntryBuilder::CheckField(DATAKIND_NAME, 0, "髙").Message(),
              "「髙」はプリンタで表示できない文字のため入力できません。");
    EXPECT_EQ(CEntryBuilder::CheckField(DATAKIND_ADDRESS, 6, "a").Message(),
              "数字、英大文字と「－」だけが使えます。");
    EXPECT_EQ(EntryFieldLabel(DATAKIND_ADDRESS, 6), "カスタマバーコード");
    EXPECT_EQ(EntryFieldLabel(DATAKIND_NAME, 3), "名（読み）");
    EXPECT_EQ(EntryFieldLabel(DATAKIND_NAME, 4), "");
}

TEST(EntryBuilder, FieldsNotTypedAgainKeepTheirStoredBytes)
{
    // 0xECA5, the printer's full-width blank, cannot be typed; an edit of another field keeps it.
    MEMORYENTRY entry;
    ASSERT_TRUE(BuildAddressEntry(entry, {Sj("１００"), Sj("東京") + "\xEC\xA5" + Sj("港区")}));
    entry.wGroup = 4;
    ASSERT_TRUE(SetGroupName(entry, Sj("得意先"))); // as entries read from the printer may have
    CEntryBuilder builder(DATAKIND_ADDRESS);
    EXPECT_TRUE(builder.Load(entry));
    EXPECT_EQ(builder.Field(1).shown, "東京　港区");
    EXPECT_FALSE(builder.Field(1).kept);
    EXPECT_TRUE(builder.SetField(3, "ABC").ok());
    MEMORYENTRY edited;
    ASSERT_TRUE(builder.Build(edited));
    EXPECT_EQ(edited.wGroup, 4);
    auto image = std::make_unique<MEMORYIMAGE>();
    *GetEntry(*image, DATAKIND_ADDRESS, 0) = std::move(edited);
    EXPECT_EQ(RawFieldOf(*image, DATAKIND_ADDRESS, 0, 1), Sj("東京") + "\xEC\xA5" + Sj("港区"));
    EXPECT_EQ(RawFieldOf(*image, DATAKIND_ADDRESS, 0, 3), Sj("ＡＢＣ"));

    // A user glyph's code (0xF040), shown as "■", cannot be typed: that field is kept as it is; a
    // real "■" or half-width kana can be typed again.
    MEMORYENTRY glyph;
    ASSERT_TRUE(BuildNameEntry(glyph, {Sj("山") + "\xF0\x40", Sj("■"), Sj("ﾔﾏﾀﾞ")}));
    CEntryBuilder fromGlyph(DATAKIND_NAME);
    EXPECT_TRUE(fromGlyph.Load(glyph));
    EXPECT_EQ(fromGlyph.Field(0).shown, "山■");
    EXPECT_TRUE(fromGlyph.Field(0).kept);
    EXPECT_FALSE(fromGlyph.Field(1).kept);
    EXPECT_FALSE(fromGlyph.Field(2).kept);

    // The blank that keeps an empty record present is no text: typing a name leaves address line 1
    // empty, as an import of the name alone would.
    MEMORYENTRY blank;
    ASSERT_TRUE(BuildAddressEntry(blank, {}));
    CEntryBuilder fromBlank(DATAKIND_ADDRESS);
    EXPECT_TRUE(fromBlank.Load(blank));
    EXPECT_EQ(fromBlank.StoredTexts(), std::vector<std::string>(kAddressFieldCount));
    fromBlank.SetField(5, "山田");
    fromBlank.SetGroup(2);
    MEMORYENTRY named;
    ASSERT_TRUE(fromBlank.Build(named));
    TempDir dir;
    EXPECT_EQ(PayloadOf(named), Imported(dir, DATAKIND_ADDRESS, {"", "", "", "", "", "山田"}));
    EXPECT_EQ(named.wGroup, 2);

    // An entry the builders do not make (its fields out of order) is taken as the lists show it.
    MEMORYENTRY foreign;
    ASSERT_TRUE(BuildNameEntry(foreign, {Sj("山田"), Sj("太郎")}));
    std::swap(foreign.pData[6 + 4], foreign.pData[6 + 8 + 4 + 2 + 4]); // field indexes 0 and 1
    CEntryBuilder fromForeign(DATAKIND_NAME);
    EXPECT_FALSE(fromForeign.Load(foreign));
    EXPECT_EQ(fromForeign.StoredTexts(), (std::vector<std::string>{Sj("太郎"), Sj("山田"), "", ""}));
    EXPECT_FALSE(fromForeign.KeptWhole());

    // An entry the builders do not make whose fields show codes as "■" cannot be rebuilt from what
    // the lists show without losing them: it is kept whole. Readings of an odd number of single-byte
    // half-width kana (as some tools write them) make such an entry.
    MEMORYENTRY single;
    ASSERT_TRUE(BuildNameEntry(single, {Sj("佐藤"), Sj("花子"), "\xBB\xC4\xB3", "\xCA\xC5\xBA"}));
    CEntryBuilder fromSingle(DATAKIND_NAME);
    EXPECT_FALSE(fromSingle.Load(single));
    EXPECT_TRUE(fromSingle.KeptWhole());
    MEMORYENTRY renamed;
    EXPECT_FALSE(fromSingle.Build(renamed));
}
