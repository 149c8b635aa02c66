/*
 * Pins down the bitmap behind a glyph: how dots map to store bytes, how shapes are rasterised, and
 * how areas are inverted, copied, moved and turned. A typical test draws on a blank glyph or one
 * built from text rows, then compares rows, dot lists or raw store bytes. Two rectangle
 * conventions run side by side: boxes and ellipses include both corners, while GlyphRect areas
 * leave out their right and bottom edges. Several expectations record exact rounding, so a change
 * to the arithmetic shows up as a moved dot.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/CGlyph.h"

namespace nubo {
namespace {

using test::Blank;
using test::Dots;
using test::FromRows;
using test::Rows;
using DotList = std::vector<std::pair<int, int>>;

TEST(CGlyph, DefaultIs48SquareBlankAndUnmodified)
{
    const CGlyph glyph;
    EXPECT_EQ(glyph.Width(), 48);
    EXPECT_EQ(glyph.Height(), 48);
    EXPECT_TRUE(glyph.IsBlank());
    EXPECT_FALSE(glyph.IsModified());
    for (uint8_t b : glyph.Store())
        EXPECT_EQ(b, 0);
}

TEST(CGlyph, DotsLiveAtTheirStoreBits)
{
    struct Case {
        int width, x, y;
        size_t byte;
        uint8_t mask;
    };
    // Rows are padded to whole 16-bit units and the leftmost dot is the top bit of its byte. For
    // width 17 a row takes 4 bytes, so dot (16, 1) lies in byte 4 + 16 / 8 = 6 with mask 0x80; for
    // width 30 row 1 starts at byte 4.
    const Case cases[] = {
        {16, 0, 0, 0, 0x80}, {16, 15, 0, 1, 0x01}, {30, 0, 1, 4, 0x80},
        {48, 0, 1, 6, 0x80}, {17, 16, 1, 6, 0x80},
    };
    for (const Case &c : cases) {
        CGlyph glyph = Blank(c.width, c.width);
        glyph.SetDot(c.x, c.y);
        // Looks at the whole store, so a dot that also disturbs a neighbouring byte fails.
        for (size_t i = 0; i < glyph.Store().size(); ++i)
            EXPECT_EQ(glyph.Store()[i], i == c.byte ? c.mask : 0) << "width " << c.width << " byte " << i;
        glyph.ClearDot(c.x, c.y);
        EXPECT_TRUE(glyph.IsBlank());
    }
}

TEST(CGlyph, DotsOutsideTheGlyphOrTheStoreAreIgnored)
{
    CGlyph glyph = Blank(16, 16);
    for (auto [x, y] :
         std::array<std::pair<int, int>, 5>{{{-1, 0}, {0, -1}, {16, 0}, {0, 16}, {INT32_MIN, INT32_MAX}}})
        glyph.SetDot(x, y);
    EXPECT_TRUE(glyph.IsBlank());

    // A size larger than the store holds never writes past it: a 100-wide row takes 14 bytes, so
    // row 20 is the last one that starts inside the 288 bytes.
    CGlyph big;
    big.SetSize(100, 100);
    big.SetDot(99, 99);
    big.SetDot(47, 47);
    // Row 20 starts inside the store but this dot does not: 20 × 14 + 70 / 8 = 288, one past the
    // last index, 287. The bound therefore has to be tested on the byte, not on the row.
    big.SetDot(70, 20);
    EXPECT_FALSE(big.GetDot(99, 99));
    EXPECT_FALSE(big.GetDot(47, 47));
    EXPECT_FALSE(big.GetDot(70, 20));
    big.SetDot(0, 20);
    EXPECT_TRUE(big.GetDot(0, 20));
    EXPECT_EQ(big.Store()[280], 0x80);
}

TEST(CGlyph, BitsPastTheWidthDoNotCount)
{
    CGlyph glyph;
    const uint8_t bytes[] = {0x00, 0x3F};
    // Ten dots use the first byte and the top two bits of the second. 0x3F sets the other six
    // bits, which are padding, so the load succeeds and the glyph still counts as blank.
    ASSERT_TRUE(glyph.LoadStore(10, 1, bytes));
    EXPECT_TRUE(glyph.IsBlank());
    // Widths outside 1 to 48 are refused, unlike SetSize, which accepts 100 above.
    EXPECT_FALSE(glyph.LoadStore(49, 1, bytes));
    EXPECT_FALSE(glyph.LoadStore(0, 1, bytes));
}

TEST(CGlyph, SameDotsComparesSizeAndDotsOnly)
{
    const CGlyph a = FromRows({"#.........", "....#....."});
    CGlyph b = a;
    b.SetModified(true);
    EXPECT_TRUE(a.SameDots(b));

    // Bits past the width are no dots.
    const uint8_t padded[] = {0x80, 0x3F, 0x08, 0x00};
    // Row 1 starts at byte 2, where 0x08 is the fifth bit from the left, dot (4, 1). Together with
    // 0x80 in row 0 that gives the dots of a, while 0x3F adds padding bits that a does not have.
    ASSERT_TRUE(b.LoadStore(10, 2, padded));
    EXPECT_TRUE(a.SameDots(b));

    b.ClearDot(4, 1);
    EXPECT_FALSE(a.SameDots(b));
    b.SetDot(4, 1);
    EXPECT_TRUE(a.SameDots(b));

    // The same (blank) dots in another size are another glyph.
    EXPECT_FALSE(Blank(16, 16).SameDots(Blank(24, 24)));
    EXPECT_FALSE(Blank(16, 16).SameDots(Blank(16, 15)));
}

TEST(CGlyph, DrawLineRoundsAcrossAndTruncatesDown)
{
    struct Case {
        int x1, y1, x2, y2, n;
        DotList dots;
    };
    // The x-major rows match adding a half to the y offset and then cutting toward zero. From (0,
    // 5) to (3, 3) the last offset is -2 + 0.5 = -1.5, cut to -1, so the line ends at y 4 instead
    // of 3. For (0, 0) to (3, 1) the offset at x 2 is 0.67 + 0.5, cut to 1.
    const Case cases[] = {
        // x-major rounds the y offset
        {0, 0, 3, 1, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // y-major truncates the x offset
        {0, 0, 1, 3, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        // a rising x-major line ends one dot below its end point
        {0, 5, 3, 3, 1, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}},
        // and drawn backwards it never reaches (0, 0)
        {3, 1, 0, 0, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        // equal ends: an n × n square growing right and down
        {2, 2, 2, 2, 2, {{2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        // diagonals are y-major
        {0, 0, 2, 2, 1, {{0, 0}, {1, 1}, {2, 2}}},
        // thickness runs downward for x-major lines
        {0, 0, 2, 0, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        // clipped at the edges
        {-2, 0, 1, 0, 1, {{0, 0}, {1, 0}}},
    };
    for (const Case &c : cases) {
        CGlyph glyph = Blank(16, 16);
        glyph.DrawLine(c.x1, c.y1, c.x2, c.y2, c.n);
        DotList expected = c.dots;
        // Dots returns its pairs sorted by x and then y, so the expected list needs the same order
        // before the two are compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Dots(glyph), expected) << c.x1 << "," << c.y1 << " → " << c.x2 << "," << c.y2;
    }
}

TEST(CGlyph, LinesFarOutsideTheGlyphAreClippedCheaply)
{
    CGlyph glyph = Blank(48, 48);
    // The ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the span needs wider
    // arithmetic, and walking it dot by dot would take far too long.
    glyph.DrawLine(-2000000000, 10, 2000000000, 10, 1);
    glyph.DrawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 3);
    glyph.FillBox(-100000, 20, 100000, 21);
    for (int x = 0; x < 48; ++x) {
        EXPECT_TRUE(glyph.GetDot(x, 10));
        EXPECT_TRUE(glyph.GetDot(x, 20));
        EXPECT_TRUE(glyph.GetDot(x, 21));
    }
}

TEST(CGlyph, PolylineJoinsItsPointsAndASinglePointDrawsNothing)
{
    CGlyph glyph = Blank(8, 8);
    const std::vector<GlyphPoint> one{{3, 3}};
    glyph.DrawPolyline(one, 1);
    EXPECT_TRUE(glyph.IsBlank());
    // A click arrives as the same point twice. That makes one segment with equal ends, which
    // DrawLine turns into an n × n square, here a single dot; one lone point makes no segment at
    // all.
    const std::vector<GlyphPoint> click{{3, 3}, {3, 3}};
    glyph.DrawPolyline(click, 1);
    EXPECT_EQ(Dots(glyph), (DotList{{3, 3}}));
    const std::vector<GlyphPoint> corner{{0, 0}, {2, 0}, {2, 2}};
    glyph = Blank(8, 8);
    glyph.DrawPolyline(corner, 1);
    EXPECT_EQ(Dots(glyph), (DotList{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));
}

TEST(CGlyph, EraserRoundsInBothDirections)
{
    CGlyph glyph = Blank(8, 8);
    glyph.FillBox(0, 0, 7, 7);
    // The x offsets are 0, 0.33, 0.67 and 1, rounded to 0, 0, 1, 1. DrawLine would truncate them
    // to 0, 0, 0, 1, so the eraser cannot share its y-major step.
    const std::vector<GlyphPoint> stroke{{0, 0}, {1, 3}};
    glyph.ErasePolyline(stroke);
    CGlyph expected = Blank(8, 8);
    expected.FillBox(0, 0, 7, 7);
    for (auto [x, y] : DotList{{0, 0}, {0, 1}, {1, 2}, {1, 3}})
        expected.ClearDot(x, y);
    EXPECT_EQ(Rows(glyph), Rows(expected));

    // Unlike DrawPolyline, the eraser acts on a stroke of one point.
    const std::vector<GlyphPoint> single{{5, 5}};
    glyph.ErasePolyline(single);
    EXPECT_FALSE(glyph.GetDot(5, 5));
    glyph.ErasePolyline({}); // nothing to do, nothing to crash
}

TEST(CGlyph, BoxesTakeTheirCornersInAnyOrder)
{
    CGlyph a = Blank(10, 10);
    CGlyph b = Blank(10, 10);
    a.DrawBox(5, 5, 2, 8);
    b.DrawBox(2, 5, 5, 8);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Rows(a)[5], "..####....");
    EXPECT_EQ(Rows(a)[6], "..#..#....");
    a = Blank(4, 4);
    a.FillBox(2, 2, 0, 1);
    EXPECT_EQ(Rows(a), (std::vector<std::string>{"....", "###.", "###.", "...."}));
}

TEST(CGlyph, EllipsesFollowTheErrorTerm)
{
    CGlyph ring = Blank(5, 5);
    ring.DrawEllipse(0, 0, 4, 4);
    EXPECT_EQ(Rows(ring), (std::vector<std::string>{".###.", "#...#", "#...#", "#...#", ".###."}));

    CGlyph disc = Blank(5, 5);
    disc.FillEllipse(4, 4, 0, 0);
    EXPECT_EQ(Rows(disc), (std::vector<std::string>{".###.", "#####", "#####", "#####", ".###."}));

    CGlyph tall = Blank(3, 5);
    tall.DrawEllipse(0, 0, 2, 4);
    EXPECT_EQ(Rows(tall), (std::vector<std::string>{".#.", "#.#", "#.#", "#.#", ".#."}));

    CGlyph dot = Blank(5, 5);
    dot.DrawEllipse(3, 1, 3, 1);
    EXPECT_EQ(Dots(dot), (DotList{{3, 1}}));
}

TEST(CGlyph, HugeEllipsesStayExact)
{
    // The error term of a shape this large overflows 32 bits; the circle passes far outside.
    CGlyph glyph = Blank(48, 48);
    // The circle is centred on (0, 0) with radius 30000, so the whole glyph lies deep inside it
    // and no part of the outline crosses a dot.
    glyph.DrawEllipse(-30000, -30000, 30000, 30000);
    EXPECT_TRUE(glyph.IsBlank());
    // A filled one covers the whole glyph.
    glyph.FillEllipse(-3000, -3000, 3000, 3000);
    EXPECT_EQ(Dots(glyph).size(), size_t{48 * 48});
}

TEST(CGlyph, InvertAndClearAreas)
{
    CGlyph glyph = Blank(6, 3);
    // Sorted, this is left 1, top 0, right 4, bottom 2. The far edges are left out, so columns 1
    // to 3 of rows 0 and 1 flip.
    glyph.InvertArea({4, 2, 1, 0}); // corners in any order
    EXPECT_EQ(Rows(glyph), (std::vector<std::string>{".###..", ".###..", "......"}));
    glyph.InvertAll();
    EXPECT_EQ(Rows(glyph), (std::vector<std::string>{"#...##", "#...##", "######"}));
    glyph.ClearArea({-5, 1, 100, 100});
    EXPECT_EQ(Rows(glyph), (std::vector<std::string>{"#...##", "......", "......"}));
    // Left 3 lies beyond right 2, and ClearArea takes that as empty, where InvertArea above sorts
    // its corners. Callers of ClearArea must normalise first.
    glyph.ClearArea({3, 0, 2, 1}); // not normalised: nothing
    EXPECT_EQ(Rows(glyph)[0], "#...##");
}

TEST(CGlyph, RotationsTurnAndSwapTheSize)
{
    const CGlyph original = FromRows({"##.", "..#"});
    CGlyph right = original;
    // A right turn sends dot (x, y) to (height - 1 - y, x). With height 2, dot (2, 1) goes to (0,
    // 2), the bottom left of the new 2 × 3 glyph.
    right.RotateRight();
    EXPECT_EQ(Rows(right), (std::vector<std::string>{".#", ".#", "#."}));
    CGlyph left = original;
    left.RotateLeft();
    EXPECT_EQ(Rows(left), (std::vector<std::string>{".#", "#.", "#."}));

    right.RotateLeft();
    EXPECT_EQ(right, original);
    // A full 48 × 48 pattern uses the whole store, so a turn that overwrote dots before reading
    // them would not come back after four rounds.
    const CGlyph pattern = test::Pattern(48, 48, 7);
    CGlyph turned = pattern;
    for (int i = 0; i < 4; ++i)
        turned.RotateRight();
    EXPECT_EQ(turned, pattern);
}

TEST(CGlyph, CopyAreaTakesTheRectangleAndCutsTo48)
{
    const CGlyph glyph = FromRows({"#..", ".#.", "..#"});
    CGlyph dest;
    // Sorted, the rectangle is columns 0 and 1 of rows 1 and 2; the right and bottom edges are not
    // copied.
    glyph.CopyArea(dest, GlyphRect{2, 3, 0, 1}); // any corner order
    EXPECT_EQ(Rows(dest), (std::vector<std::string>{".#", ".."}));
    glyph.CopyArea(dest, GlyphRect{-1, -1, 2, 2}); // partly outside: clear there
    EXPECT_EQ(Rows(dest), (std::vector<std::string>{"...", ".#.", "..#"}));
    glyph.CopyArea(dest);
    EXPECT_EQ(Rows(dest), Rows(glyph));
    glyph.CopyArea(dest, GlyphRect{0, 0, 1000, 5});
    EXPECT_EQ(dest.Width(), 48);

    CGlyph self = glyph;
    // Source and destination are the same object, so the dots have to be read before the size and
    // store are replaced.
    self.CopyArea(self, GlyphRect{1, 1, 3, 3});
    EXPECT_EQ(Rows(self), (std::vector<std::string>{"#.", ".#"}));
}

TEST(CGlyph, PasteAndMoveAreClippedAndOpaque)
{
    CGlyph glyph = Blank(4, 4);
    glyph.FillBox(0, 0, 3, 3);
    const CGlyph content = FromRows({"#.", ".#"});
    // Column 0 of the content falls off the left and row 1 off the bottom. What remains is the
    // clear dot (1, 0), which lands on (0, 3) and erases it: clear dots are pasted too.
    glyph.PasteArea(content, -1, 3);
    EXPECT_EQ(Rows(glyph), (std::vector<std::string>{"####", "####", "####", ".###"}));

    CGlyph moved = Blank(5, 3);
    moved.SetDot(0, 0);
    moved.SetDot(1, 1);
    // The 2 × 2 area at the old place is cleared first, then the content is written with its
    // corner at (3, 1).
    moved.MoveArea({0, 0}, {3, 1}, content);
    EXPECT_EQ(Rows(moved), (std::vector<std::string>{".....", "...#.", "....#"}));
}

TEST(CGlyph, RotatingASelectionKeepsItsHalfDotCentre)
{
    for (bool clockwise : {true, false}) {
        CGlyph glyph = Blank(16, 16);
        glyph.SetDot(1, 1);
        glyph.SetDot(2, 1);
        glyph.SetDot(3, 2);
        glyph.SetDot(10, 10);
        CGlyph content;
        glyph.CopyArea(content, GlyphRect{1, 1, 4, 3});
        // Sorted, this is {2, 2, 8, 6} in half dots, with centre (5, 4). The turn swaps the 6 × 4
        // size to 4 × 6 around that centre, giving {3, 1, 7, 7}. Half-dot units keep the centre
        // exact, and the odd corner (3, 1) is cut to dot (1, 0) when the content is written.
        GlyphRect rect{8, 6, 2, 2}; // half dots, not normalised
        if (clockwise)
            glyph.RotateAreaRight(rect, content);
        else
            glyph.RotateAreaLeft(rect, content);
        EXPECT_EQ(rect, (GlyphRect{3, 1, 7, 7}));
        EXPECT_EQ((rect.left + rect.right) / 2, 5);
        EXPECT_EQ((rect.top + rect.bottom) / 2, 4);
        EXPECT_EQ(content.Width(), 2);
        EXPECT_EQ(content.Height(), 3);
        // The turned content lands at dot (1, 0); the dot outside the area stays.
        const DotList expected =
            clockwise ? DotList{{1, 2}, {2, 0}, {2, 1}, {10, 10}} : DotList{{1, 1}, {1, 2}, {2, 0}, {10, 10}};
        EXPECT_EQ(Dots(glyph), expected);
    }
}

} // namespace
} // namespace nubo
