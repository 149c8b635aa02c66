/*
 * Checks how UTF-8 is decoded and encoded against literal bytes. The first test sends a table of
 * sequences through NextUtf8Char at offset 0 and compares the code point, the bytes consumed and
 * the validity flag. The second converts whole strings between UTF-8 and UTF-16 in both
 * directions. Broken input is not refused: it becomes U+FFFD, and the counts in the second test
 * follow from the sequence lengths in the first.
 */
#include "app/Utf8Text.h"

#include <gtest/gtest.h>

using namespace nubo;

TEST(Utf8Text, EachSequenceIsOneCharacterOrOneReplacement)
{
    const struct {
        const char *name;
        std::string_view bytes;
        char32_t codePoint;
        size_t length;
        bool valid;
    } cases[] = {
        {"ascii", "A", U'A', 1, true},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2, true},
        {"three bytes", "\xE3\x81\x82", U'\u3042', 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
        {"highest character", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
        {"a real U+FFFD", "\xEF\xBF\xBD", kReplacementCharacter, 3, true},
        // Overlong forms, surrogates and values past U+10FFFF: the lead byte alone, the rest read again.
        {"overlong two bytes", "\xC0\xAF", kReplacementCharacter, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", kReplacementCharacter, 1, false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", kReplacementCharacter, 1, false},
        {"surrogate", "\xED\xA0\x80", kReplacementCharacter, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kReplacementCharacter, 1, false},
        {"no lead byte at all", "\xFF", kReplacementCharacter, 1, false},
        // Cut short: one replacement for the bytes the sequence has.
        {"truncated at the end", "\xE3\x81", kReplacementCharacter, 2, false},
        {"truncated before ascii", "\xF0\x9F\x98\x41", kReplacementCharacter, 3, false},
        {"lone continuation", "\x80\x41", kReplacementCharacter, 1, false},
    };
    for (const auto &c : cases) {
        const Utf8Char ch = NextUtf8Char(c.bytes, 0);
        // The code point alone cannot tell a real U+FFFD from a replacement: both compare equal
        // here, and the length and valid fields separate them.
        EXPECT_EQ(ch.codePoint, c.codePoint) << c.name;
        EXPECT_EQ(ch.length, c.length) << c.name;
        EXPECT_EQ(ch.valid, c.valid) << c.name;
    }
}

TEST(Utf8Text, ConversionsReplaceAndCountWhatIsBroken)
{
    // Starts at a value no case expects, so the 0 below proves the count is written even when
    // nothing is broken.
    size_t invalid = 99;
    EXPECT_EQ(Utf8ToUtf16("a\xE3\x81\x82\xF0\x9F\x98\x80", &invalid), u"a\u3042\U0001F600");
    EXPECT_EQ(invalid, 0u);
    // A surrogate's three bytes are three replacements; a cut-short tail is one.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80x\xE3\x81", &invalid), u"\uFFFD\uFFFD\uFFFDx\uFFFD");
    EXPECT_EQ(invalid, 4u);
    EXPECT_EQ(CountInvalidUtf8("\xED\xA0\x80x\xE3\x81"), 4u);
    EXPECT_EQ(CountInvalidUtf8(""), 0u);

    EXPECT_EQ(Utf16ToUtf8(u"a\u3042\U0001F600"), "a\xE3\x81\x82\xF0\x9F\x98\x80");
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0xDC00};
    // The b is written as \x62 because a plain b is a hex digit and would be read as part of the
    // \xBD escape.
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(unpaired, 4)), "a\xEF\xBF\xBD\x62\xEF\xBF\xBD");

    std::string out;
    AppendUtf8(out, 0xD800);
    AppendUtf8(out, 0x110000);
    AppendUtf8(out, U'\u00E9');
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");
}
