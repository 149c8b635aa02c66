#include <gtest/gtest.h>

#include <array>
#include <string>

#include "GlyphTestUtil.h"
#include "glyph/CGlyph.h"
#include "glyph/GlyphFromCharacter.h"

namespace nubo {
namespace {

using test::Pattern;

using Glyphs = std::array<CGlyph, kGlyphSizeCount>;

Glyphs PatternGlyphs()
{
    Glyphs glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i)
        glyphs[size_t(i)] = Pattern(kGlyphSizes[i], kGlyphSizes[i], uint32_t(i + 1));
    return glyphs;
}

int InkedDots(const CGlyph &glyph)
{
    int n = 0;
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x)
            n += glyph.GetDot(x, y) ? 1 : 0;
    }
    return n;
}

struct Refusal {
    const char *name;
    std::string text;
    std::string family;
    std::string message;
};

// Every refusal gives the program's message and leaves every glyph as it was.
TEST(GlyphFromCharacter, RefusesWithTheProgramsMessageAndChangesNothing)
{
    const std::string oneCharacter = "文字を1文字入力してください。";
    const Refusal cases[] = {
        {"character the font lacks", "𠮷", "IPAGothic", "書体「IPAGothic」には「𠮷」の文字がありません。"},
        {"lacking in the form font", "𠮷", "", "書体「IPAGothic」には「𠮷」の文字がありません。"},
        {"no text", "", "IPAGothic", oneCharacter},
        {"two characters", "髙﨑", "IPAGothic", oneCharacter},
        {"broken UTF-8", "\xE9\xAB", "IPAGothic", oneCharacter},
        {"a variation selector alone", "\U000E0100", "IPAGothic", oneCharacter},
        {"two variation selectors", "辻\U000E0100\U000E0101", "IPAGothic", oneCharacter},
        {"a combining mark", "か\u3099", "IPAGothic", oneCharacter},
        {"a form the font lacks", "辻\U000E0100", "IPAGothic",
         "書体「IPAGothic」には、字形を指定した「辻\U000E0100」がありません。字形の指定を外すと、ふつうの字形で作成できます。"},
        {"family not installed", "髙", "No Such Family", "書体「No Such Family」が見つかりません。"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        Glyphs glyphs = PatternGlyphs();
        const Glyphs before = glyphs;
        const std::optional<std::string> problem =
            RenderCharacterGlyphs({c.text, c.family, false}, kAllGlyphSizesMask, glyphs);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(*problem, c.message);
        EXPECT_EQ(glyphs, before);
    }
}

// Only the sizes asked for are drawn; a glyph of another size, even a smaller one being edited, is
// left alone, and its modified mark is not the renderer's business.
TEST(GlyphFromCharacter, DrawsOnlyTheSizesAskedFor)
{
    Glyphs glyphs = PatternGlyphs();
    const Glyphs before = glyphs;
    glyphs[1].SetModified(true);
    const int only24And48 = (1 << 1) | (1 << 6);
    ASSERT_FALSE(RenderCharacterGlyphs({"髙", "IPAGothic", false}, only24And48, glyphs));
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        SCOPED_TRACE(kGlyphSizes[i]);
        EXPECT_EQ(glyphs[size_t(i)].Width(), kGlyphSizes[i]);
        if ((only24And48 & (1 << i)) == 0)
            EXPECT_EQ(glyphs[size_t(i)], before[size_t(i)]);
        else
            EXPECT_FALSE(glyphs[size_t(i)].SameDots(before[size_t(i)]));
    }
    EXPECT_TRUE(glyphs[1].IsModified());
}

// No family means the form font; bold thickens the strokes of a font without a bold face.
TEST(GlyphFromCharacter, FormFontByDefaultAndBoldThickens)
{
    Glyphs named, unnamed, bold;
    ASSERT_FALSE(RenderCharacterGlyphs({"﨑", "IPAGothic", false}, kAllGlyphSizesMask, named));
    ASSERT_FALSE(RenderCharacterGlyphs({"﨑", "", false}, kAllGlyphSizesMask, unnamed));
    ASSERT_FALSE(RenderCharacterGlyphs({"﨑", "IPAGothic", true}, kAllGlyphSizesMask, bold));
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        SCOPED_TRACE(kGlyphSizes[i]);
        EXPECT_TRUE(unnamed[size_t(i)].SameDots(named[size_t(i)]));
        EXPECT_GT(InkedDots(bold[size_t(i)]), InkedDots(named[size_t(i)]));
    }
}

// A box of any side gets the character at that side, drawn as the standard sizes are; a refusal
// leaves the glyph as it was.
TEST(GlyphFromCharacter, SquareOfAnySide)
{
    Glyphs standard;
    ASSERT_FALSE(RenderCharacterGlyphs({"髙", "IPAGothic", false}, kAllGlyphSizesMask, standard));
    CGlyph at24 = Pattern(5, 7, 3);
    ASSERT_FALSE(RenderCharacterSquare({"髙", "IPAGothic", false}, 24, at24));
    EXPECT_TRUE(at24.SameDots(standard[1]));

    CGlyph at19 = Pattern(5, 7, 3);
    ASSERT_FALSE(RenderCharacterSquare({"髙", "IPAGothic", false}, 19, at19));
    EXPECT_EQ(at19.Width(), 19);
    EXPECT_EQ(at19.Height(), 19);
    EXPECT_GT(InkedDots(at19), 19 * 19 / 8);

    const CGlyph before = Pattern(5, 7, 3);
    CGlyph refused = before;
    EXPECT_EQ(RenderCharacterSquare({"𠮷", "IPAGothic", false}, 19, refused),
              "書体「IPAGothic」には「𠮷」の文字がありません。");
    EXPECT_EQ(refused, before);
}

} // namespace
} // namespace nubo
