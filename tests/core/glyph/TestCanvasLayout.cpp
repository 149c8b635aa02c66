/*
 * Checks the pixel geometry of the canvas: how a client size picks a canvas and cell size, how
 * pixels convert to dots, and how the tracker hit-tests, drags and snaps a rectangle. A tracker
 * reads its margins and cells from the layout it is given, so RecalcLayout runs before the tracker
 * is used. Most numbers rest on one setup, a 500 × 500 client with 48 dots, which gives a 6-pixel
 * margin and 10-pixel cells.
 */
#include <gtest/gtest.h>

#include "glyph/CNUBOTracker.h"
#include "glyph/CanvasLayout.h"

namespace nubo {
namespace {

TEST(CanvasLayout, PicksTheLargestCanvasThatFitsBothSides)
{
    struct Case {
        int clientWidth, clientHeight, glyph;
        int canvas, cell;
    };
    // The canvas must fit with 6 pixels of margin on both sides: 300 leaves 288, which fits, while
    // 299 leaves 287 and drops to 200. 200 is also the floor, used even for a 0 × 0 client. The
    // cell is the canvas divided by the dots, rounded down: 680 / 16 = 42.
    const Case cases[] = {
        {500, 500, 48, 480, 10},   {299, 1000, 48, 200, 4}, {300, 300, 48, 288, 6},  {0, 0, 48, 200, 4},
        {2000, 2000, 48, 768, 16}, {692, 692, 16, 680, 42}, {500, 500, 30, 480, 16}, {300, 300, 30, 288, 9},
    };
    for (const Case &c : cases) {
        CanvasLayout layout;
        layout.RecalcLayout(c.clientWidth, c.clientHeight, c.glyph, c.glyph);
        EXPECT_EQ(layout.CanvasSize(), c.canvas) << c.clientWidth << "×" << c.clientHeight;
        EXPECT_EQ(layout.CellWidth(), c.cell);
        EXPECT_EQ(layout.CellHeight(), c.cell);
        // The grid can be smaller than the canvas because of that rounding: 48 cells of 4 pixels
        // cover 192 of 200.
        EXPECT_EQ(layout.GridRect(), (GlyphRect{6, 6, 6 + c.cell * c.glyph, 6 + c.cell * c.glyph}));
    }
}

TEST(CanvasLayout, PixelsToDotsTruncateTowardZero)
{
    CanvasLayout layout;
    layout.RecalcLayout(500, 500, 48, 48); // cells of 10 pixels
    EXPECT_EQ(layout.ClientToDot(6, 6), (GlyphPoint{0, 0}));
    EXPECT_EQ(layout.ClientToDot(3, 15), (GlyphPoint{0, 0})) << "3 pixels left of the grid";
    EXPECT_EQ(layout.ClientToDot(-4, 16), (GlyphPoint{-1, 1})) << "a full cell left";
    // The result is not limited to the glyph: (486 - 6) / 10 = 48 is one past the last dot, so
    // callers must check the range.
    EXPECT_EQ(layout.ClientToDot(486, 485), (GlyphPoint{48, 47}));

    // A rectangle covering part of a cell covers the whole cell.
    GlyphRect r{17, 9, 33, 10};
    // Near edges round down and far edges round up: left (17 - 6) / 10 gives 1, and right (33 - 6)
    // / 10 = 2.7 gives 3.
    layout.ClientRectToDots(r);
    EXPECT_EQ(r, (GlyphRect{1, 0, 3, 1}));
    layout.DotsToClient(r);
    EXPECT_EQ(r, (GlyphRect{16, 6, 36, 16}));

    // An inverted rectangle stays inverted.
    GlyphRect inverted{61, 61, 31, 31};
    // Both edges come out rounded up, 5.5 to 6 and 2.5 to 3, so left stays greater than right.
    layout.ClientRectToDots(inverted);
    EXPECT_EQ(inverted, (GlyphRect{6, 6, 3, 3}));
}

TEST(CNUBOTracker, HandlesSitInsideTheRectangle)
{
    CanvasLayout layout;
    layout.RecalcLayout(500, 500, 48, 48);
    const CNUBOTracker tracker(layout, {16, 16, 56, 76},
                               CNUBOTracker::kSolidLine | CNUBOTracker::kResizeInside);
    EXPECT_EQ(tracker.HitTest({16, 16}), CNUBOTracker::kHitTopLeft);
    EXPECT_EQ(tracker.HitTest({55, 75}), CNUBOTracker::kHitBottomRight);
    EXPECT_EQ(tracker.HitTest({54, 17}), CNUBOTracker::kHitTopRight);
    EXPECT_EQ(tracker.HitTest({17, 74}), CNUBOTracker::kHitBottomLeft);
    EXPECT_EQ(tracker.HitTest({17, 46}), CNUBOTracker::kHitLeft);
    EXPECT_EQ(tracker.HitTest({54, 46}), CNUBOTracker::kHitRight);
    EXPECT_EQ(tracker.HitTest({36, 17}), CNUBOTracker::kHitTop);
    EXPECT_EQ(tracker.HitTest({36, 74}), CNUBOTracker::kHitBottom);
    EXPECT_EQ(tracker.HitTest({36, 40}), CNUBOTracker::kHitMiddle);
    // The right edge is exclusive: x 55 still hits, 56 does not.
    EXPECT_EQ(tracker.HitTest({56, 40}), CNUBOTracker::kHitNothing);
    EXPECT_EQ(tracker.CursorAt({36, 40}), CanvasCursor::SizeAll);
    EXPECT_EQ(tracker.CursorAt({16, 16}), CanvasCursor::SizeNWSE);
    EXPECT_EQ(tracker.CursorAt({17, 46}), CanvasCursor::SizeWE);
    EXPECT_EQ(tracker.CursorAt({0, 0}), CanvasCursor::None);

    // A rectangle too small for handles is all middle; an empty one is never hit.
    const CNUBOTracker small(layout, {16, 16, 26, 26}, CNUBOTracker::kResizeInside);
    EXPECT_EQ(small.HitTest({16, 16}), CNUBOTracker::kHitMiddle);
    const CNUBOTracker empty(layout, {6, 6, 6, 6}, CNUBOTracker::kResizeInside);
    EXPECT_EQ(empty.HitTest({6, 6}), CNUBOTracker::kHitNothing);
}

TEST(CNUBOTracker, AdjustmentKeepsMarginsAndSnapsToCells)
{
    CanvasLayout layout;
    layout.RecalcLayout(500, 500, 48, 48);
    const CNUBOTracker tracker(layout, {}, CNUBOTracker::kSolidLine);

    GlyphRect resized{-20, 2, 23, 39};
    // The near edges rise from -20 and 2 to the margin at 6. The far edges are then measured from
    // there: 23 - 6 = 17 rounds up to 20, giving 26, and 39 - 6 = 33 rounds up to 40, giving 46.
    tracker.AdjustRect(CNUBOTracker::kHitBottomRight, resized);
    EXPECT_EQ(resized, (GlyphRect{6, 6, 26, 46})) << "raised to the margins, far edges rounded up";

    GlyphRect moved{-14, -24, 6, 6};
    tracker.AdjustRect(CNUBOTracker::kHitMiddle, moved);
    EXPECT_EQ(moved, (GlyphRect{-14, -24, 6, 6})) << "a move is not held inside the margins";
}

TEST(CNUBOTracker, RubberBandStaysOverItsStartingCell)
{
    CanvasLayout layout;
    layout.RecalcLayout(500, 500, 48, 48);
    CNUBOTracker tracker(layout, {}, CNUBOTracker::kHatchedBorder);
    tracker.BeginRubberBand({3, 3}, true); // in the margin, left of and above the grid
    // The start snaps down to -4, a full cell before the grid, where ClientToDot would cut the
    // same pixel to dot 0. The drag of 37 pixels rounds up to 40, so the far edge is 36.
    tracker.Track({40, 40});
    EXPECT_EQ(tracker.Rect(), (GlyphRect{-4, -4, 36, 36}));
    EXPECT_TRUE(tracker.End(true));

    tracker.BeginRubberBand({20, 20}, true);
    EXPECT_FALSE(tracker.End(true)) << "no drag";
    tracker.BeginRubberBand({20, 20}, true);
    tracker.Track({60, 60});
    EXPECT_FALSE(tracker.End(false)) << "cancelled";
}

TEST(CNUBOTracker, ResizingCannotTurnTheRectangleInsideOut)
{
    CanvasLayout layout;
    layout.RecalcLayout(500, 500, 48, 48);
    CNUBOTracker tracker(layout, {16, 16, 56, 56}, CNUBOTracker::kSolidLine | CNUBOTracker::kResizeInside);
    tracker.BeginTrack(CNUBOTracker::kHitLeft, {17, 36}, false);
    // The left edge would follow the pointer to 16 + 183 = 199 but stops at the right edge, 56,
    // leaving a rectangle of zero width.
    tracker.Track({200, 36});
    EXPECT_EQ(tracker.Rect(), (GlyphRect{56, 16, 56, 56}));
    tracker.End(false);
    EXPECT_EQ(tracker.Rect(), (GlyphRect{16, 16, 56, 56})) << "a cancel restores the rectangle";
    EXPECT_EQ(tracker.DragOutlineRect(), (GlyphRect{15, 15, 56, 56}));
}

} // namespace
} // namespace nubo
