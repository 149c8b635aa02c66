/*
 * Tests the one-bit bitmap that carries pictures to and from glyphs, and the stretching between
 * two such bitmaps. Small pictures are written as rows of text, with # for a set dot, and read
 * back the same way, so that expected results can be compared by eye. The bitmap tests cover the
 * shared row layout and the conversion from colour pixels; the stretch tests cover both modes,
 * inversion, clipping and empty areas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/MonoBitmap.h"
#include "glyph/MonoStretch.h"

namespace nubo {
namespace {

// No rows at all gives a 0 × 0 bitmap, which Create accepts.
MonoBitmap BitmapOf(const std::vector<std::string> &rows)
{
    MonoBitmap bitmap;
    EXPECT_TRUE(bitmap.Create(rows.empty() ? 0 : int(rows[0].size()), int(rows.size())));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x)
            bitmap.SetDot(int(x), int(y), rows[y][x] == '#');
    }
    return bitmap;
}

std::vector<std::string> RowsOf(const MonoBitmap &bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += bitmap.GetDot(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(MonoBitmap, SharesTheGlyphRowLayout)
{
    CGlyph glyph = test::Blank(30, 2);
    glyph.SetDot(0, 1);
    glyph.SetDot(29, 0);
    const MonoBitmap bitmap = MonoBitmap::FromGlyph(glyph);
    // 30 dots need 4 bytes a row, so two rows take 8. The dots set are the last of row 0 and the
    // first of row 1, where a wrong stride or bit order would show.
    ASSERT_EQ(bitmap.Stride(), 4u);
    ASSERT_EQ(bitmap.Bits().size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(bitmap.Bits()[i], glyph.Store()[i]) << i;

    CGlyph back = test::Blank(30, 2);
    back.SetBitsFromBitmap(bitmap);
    EXPECT_EQ(back, glyph);
}

TEST(MonoBitmap, ColourImagesConvertWhiteToClear)
{
    // Two rows of three pixels, four pixels apart; the padding pixel must be ignored.
    const std::vector<uint32_t> pixels = {
        0xFFFFFFFF, 0xFF000000, 0x00FFFFFF, 0xFF123456, //
        0xFFFFFFFE, 0xFFFFFFFF, 0xFF808080, 0xFF000000,
    };
    MonoBitmap bitmap;
    ASSERT_TRUE(bitmap.FromArgb(pixels, 3, 2, 4));
    // Only the colour counts, not the top byte: 0x00FFFFFF is still white and reads clear, while
    // 0xFFFFFFFE, just short of white, becomes a set dot.
    EXPECT_EQ(RowsOf(bitmap), (std::vector<std::string>{".#.", "#.#"}));

    // Three rows four pixels apart need at least 2 · 4 + 3 = 11 pixels, and only 8 are given. The
    // failure also empties the bitmap that the earlier call had filled.
    EXPECT_FALSE(bitmap.FromArgb(pixels, 3, 3, 4)) << "pixels do not cover the image";
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_FALSE(bitmap.FromArgb(pixels, 5, 1, 4)) << "rows overlap";
    EXPECT_TRUE(bitmap.FromArgb({}, 0, 0, 0));
}

TEST(MonoStretch, GrowingRepeatsEveryDotInBothModes)
{
    const MonoBitmap src = BitmapOf({"#.", ".#"});
    for (StretchMode mode : {StretchMode::Copy, StretchMode::Or}) {
        MonoBitmap dst;
        ASSERT_TRUE(dst.Create(4, 4));
        StretchMono(src, {0, 0, 2, 2}, dst, {0, 0, 4, 4}, mode);
        EXPECT_EQ(RowsOf(dst), (std::vector<std::string>{"##..", "##..", "..##", "..##"}));
    }
}

TEST(MonoStretch, ShrinkingKeepsSetDotsOnlyInOrMode)
{
    const MonoBitmap src = BitmapOf({"....", ".#..", "....", "...#"});
    MonoBitmap copy;
    ASSERT_TRUE(copy.Create(2, 2));
    // Each result dot stands for 2 × 2 source dots. Copy loses the set dots at (1, 1) and (3, 3),
    // while Or sets a result dot if any of its four is set.
    StretchMono(src, {0, 0, 4, 4}, copy, {0, 0, 2, 2}, StretchMode::Copy);
    EXPECT_EQ(RowsOf(copy), (std::vector<std::string>{"..", ".."}));

    MonoBitmap ored;
    ASSERT_TRUE(ored.Create(2, 2));
    StretchMono(src, {0, 0, 4, 4}, ored, {0, 0, 2, 2}, StretchMode::Or);
    EXPECT_EQ(RowsOf(ored), (std::vector<std::string>{"#.", ".#"}));
}

TEST(MonoStretch, InvertsClipsAndLeavesTheRestAlone)
{
    // Inverted, the one set dot clears (1, 1), and the clear dots are drawn as set.
    const MonoBitmap src = BitmapOf({"#.", ".."});
    MonoBitmap dst = BitmapOf({"###", "###", "###"});
    // Onto (1, 1) with a 2 × 2 area: the right column and bottom row fall outside and are skipped.
    StretchMono(src, {0, 0, 2, 2}, dst, {1, 1, 2, 2}, StretchMode::Copy, true);
    EXPECT_EQ(RowsOf(dst), (std::vector<std::string>{"###", "#.#", "###"}));

    // A source area partly outside the source reads clear there.
    MonoBitmap out;
    ASSERT_TRUE(out.Create(3, 1));
    // Filled beforehand, so that a dot left unwritten would show as set.
    out.Fill(true);
    // Areas are x, y, width and height, so this reads columns −1, 0 and 1: clear outside the
    // source, then set, then clear.
    StretchMono(src, {-1, 0, 3, 1}, out, {0, 0, 3, 1}, StretchMode::Copy);
    EXPECT_EQ(RowsOf(out), (std::vector<std::string>{".#."}));

    // Empty areas draw nothing.
    StretchMono(src, {0, 0, 0, 2}, out, {0, 0, 3, 1}, StretchMode::Or);
    // A negative width counts as empty and does not mirror the picture.
    StretchMono(src, {0, 0, 2, 2}, out, {0, 0, -3, 1}, StretchMode::Or);
    EXPECT_EQ(RowsOf(out), (std::vector<std::string>{".#."}));
}

} // namespace
} // namespace nubo
