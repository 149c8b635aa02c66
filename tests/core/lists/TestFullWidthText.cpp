#include "ListTestHelpers.h"
#include "lists/FullWidthText.h"
#include "lists/ListFieldRules.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::Sj;

TEST(FullWidthText, ConvertsHalfWidthCharactersToThePrintersDoubleByteForms)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"A1-2", Sj("Ａ１－２")},
        {"a b", Sj("ａ") + "\xEC\xA6" + Sj("ｂ")}, // a space becomes the printer's half-width blank
        {"\\~\"'", Sj("￥～”’")},
        {Sj("ｶﾞｷﾞﾊﾟﾎﾟﾀ"), Sj("ガギパポタ")}, // voiced and semi-voiced marks merge
        {Sj("ｳﾞ"), Sj("ヴ")},
        {Sj("ｱﾞｦﾞﾏﾟ"), Sj("ア゛ヲ゛マ゜")}, // no combined form: the mark stands alone
        {Sj("ｰ｡｢｣､･"), Sj("ー。「」、・")},
        {"a\tb\x01"
         "c\x7F",
         Sj("ａｂｃ")},               // control characters are dropped
        {"\r\n", "\r\n"},             // except CR and LF
        {Sj("表ア漢"), Sj("表ア漢")}, // double-byte characters (trail 0x5C, 0x41) stay
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Cp932ToUtf8(c.in));
        int replaced = 0;
        EXPECT_EQ(ToFullWidth(c.in, &replaced), c.out);
        EXPECT_EQ(replaced, 0);
    }
}

TEST(FullWidthText, BytesThatAreNoCharacterBecomeASquareAndAreCounted)
{
    int replaced = 0;
    EXPECT_EQ(ToFullWidth("\x80x\xA0\xFD\x95", &replaced), Sj("■ｘ■■■"));
    EXPECT_EQ(replaced, 4);
}

TEST(FullWidthText, HalfWidthFormsForTheBarcodeOnExport)
{
    EXPECT_EQ(ToHalfWidth(Sj("Ａ１－２")), "A1-2");
    EXPECT_EQ(ToHalfWidth(Sj("ガパヴア　漢")), Sj("ｶﾞﾊﾟｳﾞｱ") + " " + Sj("漢"));
}

TEST(ListFieldRules, PostalCodesGetTheirHyphenBeforeTheFourthDigit)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"1000001", "１００－０００１"},
        {"100-0001", "１００－０００１"},
        {"10-00001", "１００－０００１"},
        {"100000123", "１００－０００１"}, // digits after the seventh are ignored
        {"123", "１２３"},
        {"〒100-0001", ""}, // any other character empties the field
        {"100 0001", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ApplyPostalCodeRule(ToFullWidth(Sj(c.in))), Sj(c.out));
    }
    EXPECT_EQ(ApplyPostalCodeRule("1"), ""); // a single byte is never a postal code character
}

TEST(ListFieldRules, BarcodesAllowOnlyMinusDigitsAndCapitals)
{
    EXPECT_TRUE(IsValidBarcode(Sj("Ａ１－２Ｚ９")));
    EXPECT_TRUE(IsValidBarcode(""));
    EXPECT_FALSE(IsValidBarcode(Sj("ａ１")));
    EXPECT_FALSE(IsValidBarcode(Sj("Ａ　１")));
    EXPECT_FALSE(IsValidBarcode("A1"));
}

TEST(ListFieldRules, LimitsCutWholeCharacters)
{
    EXPECT_EQ(LimitBytes(Sj("あいうえお"), 5), Sj("あい"));
    EXPECT_EQ(LimitBytes("abc", 5), "abc");
    EXPECT_EQ(ListFieldLimit(DATAKIND_ADDRESS, 0), 16u);
    EXPECT_EQ(ListFieldLimit(DATAKIND_ADDRESS, 6), 40u);
    EXPECT_EQ(ListFieldLimit(DATAKIND_NAME, 3), 14u);
    EXPECT_EQ(ListFieldLimit(DATAKIND_NAME, 4), 0u);
}
