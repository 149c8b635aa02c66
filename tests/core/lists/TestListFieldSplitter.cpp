#include "ListTestHelpers.h"
#include "lists/CTextBuffFile.h"
#include "lists/ListFieldSplitter.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubo::test::Sj;

TEST(ListFieldSplitter, SplitsQuotedAndUnquotedFields)
{
    const struct {
        std::string line;
        char separator;
        std::vector<std::string> fields;
    } cases[] = {
        {"ab,\"c\"\"d\",e", ',', {"ab", "c\"d", "e"}}, // doubled quote inside a quoted field
        {"a\"\"b,c", ',', {"a\"\"b", "c"}},            // unquoted: both quotes stay
        {"\"x\"tail,y", ',', {"xtail", "y"}},          // text after the closing quote is kept
        {"\"a,b\",c", ',', {"a,b", "c"}},              // separator inside quotes
        {",a,,b,", ',', {"", "a", "", "b"}},           // empty fields; no field after a final separator
        {"a\tb,c\t", '\t', {"a", "b,c"}},              // TAB separator leaves commas alone
        {"a,b\rc,d", ',', {"a", "b"}},                 // CR ends the line
        {"\"open,b", ',', {"open,b"}},                 // unclosed quote runs to the end
        {"", ',', {}},                                 // an empty line has no fields
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitListFields(c.line, c.separator), c.fields);
    }
}

TEST(ListFieldSplitter, WalksWholeDoubleByteCharacters)
{
    // 表 is 0x95 0x5C and ソ 0x83 0x5C: their trail byte is the backslash; neither is cut.
    const std::string hyo = Sj("表");
    ASSERT_EQ(hyo, "\x95\x5C");
    EXPECT_EQ(SplitListFields(hyo + "," + Sj("ソ") + "\\", ','),
              (std::vector<std::string>{hyo, Sj("ソ") + "\\"}));
    // A quote right after a lead byte is not a trail byte: the lone lead byte stays in the field and
    // the quote still closes it.
    EXPECT_EQ(SplitListFields("\"\x95\",x", ','), (std::vector<std::string>{"\x95", "x"}));
    // 0x2C can never be a trail byte: a lead byte followed by a comma still splits there.
    EXPECT_EQ(SplitListFields("\x95,x", ','), (std::vector<std::string>{"\x95", "x"}));
    // A trail byte equal to the separator byte never ends a field ("　" is 0x81 0x40, '@' separating).
    EXPECT_EQ(SplitListFields(Sj("　") + "@b", '@'), (std::vector<std::string>{Sj("　"), "b"}));
}

TEST(ListFieldSplitter, AFieldKeepsAtMost254BytesOfWholeCharacters)
{
    const std::string kanji = Sj("漢");
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += kanji;
    const auto fields = SplitListFields("a" + many + ",next", ',');
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].size(), 253u); // "a" + 126 double-byte characters; the 127th would exceed 254
    EXPECT_EQ(fields[1], "next");
    EXPECT_EQ(SplitListFields(std::string(300, 'z'), ',')[0], std::string(254, 'z'));
}

TEST(ListFieldSplitter, TheSeparatorIsChosenFromTheFirstTenLines)
{
    test::TempDir dir;
    const auto detect = [&](const std::string &text) {
        test::WriteWholeFile(dir.File("l.txt"), text);
        CTextBuffFile file(1000);
        EXPECT_TRUE(file.Open(dir.File("l.txt"), CTextBuffFile::modeRead));
        return DetectListSeparator(file);
    };
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += "a,b\r\n";
    EXPECT_EQ(detect(lines), ',');
    std::string third = lines;
    third.replace(10, 3, "a\tb"); // line 2 (the third line)
    EXPECT_EQ(detect(third), '\t');
    EXPECT_EQ(detect(lines + "x\ty\r\n"), ','); // a TAB on line 12 does not count
    EXPECT_EQ(detect(""), ',');
}
