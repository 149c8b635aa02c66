#include "model/Cp932Codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace nubo;
using namespace std::string_literals;

TEST(Cp932Codec, DecodesTheWindowsTable)
{
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x5C", "\\"},          // a backslash, not a yen sign
        {"\x7E", "~"},           // a tilde, not an overline
        {"\xA1\xB1\xDF", "｡ｱﾟ"}, // half-width katakana
        {"\x82\xA0", "あ"},
        {"\x88\x9F", "亜"},
        {"\x95\x5C", "表"}, // trail byte 0x5C belongs to the character
        {"\x81\x5F", "＼"}, // U+FF3C
        {"\x81\x60", "～"}, // U+FF5E
        {"\x81\x61", "∥"},  // U+2225
        {"\x81\x7C", "－"}, // U+FF0D
        {"\x81\x91\x81\x92\x81\xCA", "￠￡￢"},
        {"\x87\x40\x87\x54", "①Ⅰ"},   // NEC special characters
        {"\xED\x40", "纊"},           // NEC-selected IBM extension
        {"\xFA\x40\xFA\x5C", "ⅰ纊"},  // IBM extension
        {"\xF0\x40", "\xEE\x80\x80"}, // user-defined area, U+E000
        {"a\0b"s, "a\0b"s},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8);
}

TEST(Cp932Codec, BytesThatFormNoCharacterBecomeReplacementCharacters)
{
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x80", "\uFFFD"},
        {"\xA0", "\uFFFD"},
        {"\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"\x85\x40", "\uFFFD"}, // well formed but unassigned: one character
        {"\x81\x20"
         "A",
         "\uFFFD A"}, // a bad trail byte is read again on its own
        {"\x81\x0D\x0A", "\uFFFD\r\n"},
        {"AB\x82", "AB\uFFFD"}, // a lead byte cut off at the end
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8);
}

TEST(Cp932Codec, EncodesWithTheWindowsPreferences)
{
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"\\~", "\x5C\x7E"},
        {"表示", "\x95\x5C\x8E\xA6"},
        {"ｱﾞ", "\xB1\xDE"},
        {"\u301C\uFF5E", "\x81\x60\x81\x60"}, // wave dash taken as the full-width tilde
        {"\u2212\uFF0D", "\x81\x7C\x81\x7C"}, // minus sign taken as the full-width hyphen-minus
        {"∥―", "\x81\x61\x81\x5C"},
        {"≒∵", "\x81\xE0\x81\xE6"}, // row 13 duplicates use their standard codes
        {"Ⅰ№", "\x87\x54\x87\x82"},
        {"ⅰ纊￤", "\xFA\x40\xFA\x5C\xFA\x55"}, // IBM extension codes win over the NEC-selected rows
        {"a\0b"s, "a\0b"s},
        {"", ""},
    };
    for (const auto &c : cases) {
        Cp932Result r = Utf8ToCp932(c.utf8);
        EXPECT_EQ(r.bytes, c.bytes) << c.utf8;
        EXPECT_TRUE(r.ok()) << c.utf8;
    }
}

TEST(Cp932Codec, CharactersWithoutAFormAreCountedNeverGuessed)
{
    const struct {
        std::string utf8;
        std::string replacement;
        std::string bytes;
        int unmappable;
    } cases[] = {
        {"\u00A5100", "", "100", 1},             // the yen sign has no code of its own
        {"A\U0001F600B\U00020B9F", "", "AB", 2}, // outside the set, one count per character
        {"A\u2014B", "・",
         "A\x81\x45"
         "B",
         1},
        {"\u00A9", "?", "?", 1},
        {"\u00A9", "\U0001F600", "", 1}, // a replacement without a form is left out
        {"a\xFF"
         "b",
         "", "ab", 1}, // broken UTF-8 is counted as well
        {"\xE3\x81"
         "x",
         "", "x", 1}, // a sequence cut short counts once
        {"\xC0\x80"
         "x",
         "", "x", 2},                // an overlong form: both bytes are strays
        {"\xED\xA0\x80", "", "", 3}, // an encoded surrogate
    };
    for (const auto &c : cases) {
        Cp932Result r = Utf8ToCp932(c.utf8, c.replacement);
        EXPECT_EQ(r.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(r.unmappable, c.unmappable) << c.utf8;
        EXPECT_FALSE(r.ok());
    }
}

TEST(Cp932Codec, EveryDoubleByteCharacterSurvivesARoundTrip)
{
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string text = Cp932ToUtf8(bytes);
            if (text == "\uFFFD")
                continue;
            ++mapped;
            Cp932Result back = Utf8ToCp932(text);
            ASSERT_TRUE(back.ok()) << std::hex << lead << trail;
            ASSERT_EQ(back.bytes.size(), 2u) << std::hex << lead << trail;
            // Duplicated characters come back under their preferred code, which reads the same.
            ASSERT_EQ(Cp932ToUtf8(back.bytes), text) << std::hex << lead << trail;
        }
    }
    EXPECT_GT(mapped, 9000); // JIS X 0208, the extensions and the user-defined area
}

TEST(Cp932Codec, LeadBytes)
{
    const struct {
        unsigned char b;
        bool lead;
    } cases[] = {{0x00, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true},
                 {0x9F, true},  {0xA0, false}, {0xA1, false}, {0xDF, false}, {0xE0, true},
                 {0xEF, true},  {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(IsCp932LeadByte(c.b), c.lead) << int(c.b);
        EXPECT_EQ(Cp932CharLength(c.b), c.lead ? 2 : 1) << int(c.b);
    }
}
