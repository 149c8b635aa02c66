/*
 * Drives the canvas as a window would, with button presses, moves, releases and a lost capture in
 * client pixels, and checks what each tool leaves behind. A press starts a gesture, moves change a
 * preview that DisplayGlyph returns, and the release turns it into one undoable command on Glyph.
 * The selection tool works differently: selecting and resizing make no command, while dragging the
 * selection moves its dots and does. Selections are held in half dots, so their numbers are twice
 * the dot positions. The clock is the fake host's tick, which the tests advance by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/CGlyphCanvas.h"

namespace nubo {
namespace {

using test::Blank;
using test::Dots;
using test::FakeHost;
using test::Rows;
using DotList = std::vector<std::pair<int, int>>;

// A canvas of 500 × 500 pixels: a 48-dot glyph gets cells of 10 pixels, a 16-dot glyph 30.
class DrawTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.SetClientSize(500, 500);
        canvas.SetGlyph(Blank(16, 16));
    }

    // Read from the layout on each call, because the tests switch between glyphs of 5, 16 and 48
    // dots and the cell size changes with them.
    int Cell() const { return canvas.Layout().CellWidth(); }
    // The client pixel in the middle of a dot's cell.
    int Px(int dot) const { return 6 + dot * Cell() + Cell() / 2; }

    // Sends no move in between, so a tool has to act on the press and release alone.
    void Click(int tool, int x, int y)
    {
        canvas.SetTool(tool);
        canvas.OnLButtonDown(Px(x), Px(y));
        canvas.OnLButtonUp(Px(x), Px(y));
    }

    void Drag(int tool, std::vector<std::pair<int, int>> dots)
    {
        canvas.SetTool(tool);
        canvas.OnLButtonDown(Px(dots.front().first), Px(dots.front().second));
        for (size_t i = 1; i < dots.size(); ++i)
            canvas.OnMouseMove(Px(dots[i].first), Px(dots[i].second));
        canvas.OnLButtonUp(Px(dots.back().first), Px(dots.back().second));
    }

    // Selects the dots of (l, t) … (r, b) inclusive with the rubber band. The band snaps its near
    // edge down to a cell boundary and rounds its size up to whole cells, so it starts just inside
    // the first cell's corner.
    void Select(int l, int t, int r, int b)
    {
        canvas.SetTool(kToolSelect);
        // With 30-pixel cells and dots 1 to 3, the band runs from 37 to 111: 74 pixels, rounded up
        // to 90, three cells. Starting from the cell's middle at 51 would give 60 and lose a
        // column.
        canvas.OnLButtonDown(6 + l * Cell() + 1, 6 + t * Cell() + 1);
        canvas.OnMouseMove(Px(r), Px(b));
        canvas.OnLButtonUp(Px(r), Px(b));
        // Moves the clock far past the host's double-click time of 500, so the next press is not
        // close in time to this gesture.
        host.tick += 5000;
    }

    FakeHost host;
    CGlyphCanvas canvas{host};
};

TEST_F(DrawTools, PencilAndBrushClicks)
{
    Click(kToolPencil, 3, 4);
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{3, 4}}));
    EXPECT_TRUE(canvas.CanUndo());

    canvas.SetGlyph(Blank(16, 16));
    Click(kToolBrush, 3, 4);
    // The brush is two dots thick, and a click is a line with equal ends, so it leaves a 2 × 2
    // square growing right and down from the clicked dot.
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{3, 4}, {3, 5}, {4, 4}, {4, 5}}));
}

TEST_F(DrawTools, StrokesShowAPreviewUntilTheRelease)
{
    canvas.SetTool(kToolPencil);
    canvas.OnLButtonDown(Px(1), Px(1));
    canvas.OnMouseMove(Px(4), Px(1));
    // The stroke lives in the preview until the release, so the glyph itself must still be
    // untouched here.
    EXPECT_TRUE(canvas.Glyph().IsBlank());
    EXPECT_EQ(Dots(canvas.DisplayGlyph()), (DotList{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    canvas.OnMouseMove(Px(4), Px(3));
    canvas.OnLButtonUp(Px(4), Px(3));
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
    // Compares addresses, not dots: without a gesture DisplayGlyph returns the glyph itself, with
    // no leftover preview in between.
    EXPECT_EQ(&canvas.DisplayGlyph(), &canvas.Glyph());
}

TEST_F(DrawTools, ShapeTools)
{
    // Shape tools use the press point and the latest point, so the visit to (6, 6) leaves no
    // trace. Back at the start, the line has equal ends and becomes one dot.
    Drag(kToolLine, {{2, 2}, {6, 6}, {2, 2}});
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{2, 2}})) << "a line ending where it started";

    canvas.SetGlyph(Blank(16, 16));
    Drag(kToolRect, {{5, 5}, {2, 8}});
    CGlyph box = Blank(16, 16);
    box.DrawBox(2, 5, 5, 8);
    EXPECT_EQ(canvas.Glyph(), box);

    canvas.SetGlyph(Blank(16, 16));
    Drag(kToolFillRect, {{1, 1}, {2, 2}});
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));

    canvas.SetGlyph(Blank(5, 5));
    Drag(kToolEllipse, {{0, 0}, {4, 4}});
    EXPECT_EQ(Rows(canvas.Glyph()), (std::vector<std::string>{".###.", "#...#", "#...#", "#...#", ".###."}));

    canvas.SetGlyph(Blank(5, 5));
    Drag(kToolFillEllipse, {{4, 4}, {2, 3}, {0, 0}});
    EXPECT_EQ(Rows(canvas.Glyph()), (std::vector<std::string>{".###.", "#####", "#####", "#####", ".###."}));
}

TEST_F(DrawTools, EraserIgnoresMovesInsideOneCell)
{
    CGlyph full = Blank(16, 16);
    full.FillBox(0, 0, 15, 15);
    canvas.SetGlyph(full);
    canvas.SetTool(kToolEraser);
    canvas.OnLButtonDown(Px(2), Px(2));
    // The eraser already shows its effect on the press, before any move.
    EXPECT_FALSE(canvas.DisplayGlyph().GetDot(2, 2));
    canvas.OnMouseMove(Px(3), Px(2));
    const int repaints = host.invalidations;
    // One pixel off the centre is still dot (3, 2). Such a move adds no point to the stroke and
    // asks for no repaint, which the unchanged count shows.
    canvas.OnMouseMove(Px(3) + 1, Px(2) - 1); // same cell
    canvas.OnMouseMove(Px(3) - 1, Px(2) + 1);
    EXPECT_EQ(host.invalidations, repaints);
    canvas.OnLButtonUp(Px(3), Px(2)); // repeats the last point: still one command
    CGlyph expected = full;
    expected.ClearDot(2, 2);
    expected.ClearDot(3, 2);
    EXPECT_EQ(canvas.Glyph(), expected);
    // One undo restores the whole stroke, so neither the single points nor the repeated last one
    // became commands of their own.
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), full);
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(DrawTools, DraggingFarOutsideTheGridIsClipped)
{
    Drag(kToolPencil, {{-5000, 3}, {5000, 3}});
    for (int x = 0; x < 16; ++x)
        EXPECT_TRUE(canvas.Glyph().GetDot(x, 3));
    // The total of 16 shows that clipping did not also set dots in other rows.
    EXPECT_EQ(Dots(canvas.Glyph()).size(), 16u);
}

TEST_F(DrawTools, ALostCaptureMakesNoCommandAndDropsThePreview)
{
    for (int tool : {kToolPencil, kToolBrush, kToolLine, kToolRect, kToolFillRect, kToolEllipse,
                     kToolFillEllipse, kToolEraser}) {
        // The eraser needs set dots to remove, or its preview would equal the blank glyph and the
        // inequality below would fail.
        canvas.SetGlyph(tool == kToolEraser ? test::Pattern(16, 16, 1) : Blank(16, 16));
        const CGlyph before = canvas.Glyph();
        canvas.SetTool(tool);
        canvas.OnLButtonDown(Px(1), Px(1));
        canvas.OnMouseMove(Px(6), Px(5));
        EXPECT_NE(canvas.DisplayGlyph(), before) << "tool " << tool;
        canvas.CancelMode();
        // These events arrive after the gesture was cancelled. Without a press before them they
        // must not revive the stroke or commit it.
        canvas.OnMouseMove(Px(8), Px(8));
        canvas.OnLButtonUp(Px(8), Px(8));
        EXPECT_EQ(canvas.Glyph(), before) << "tool " << tool;
        EXPECT_EQ(canvas.DisplayGlyph(), before) << "tool " << tool;
        EXPECT_FALSE(canvas.CanUndo()) << "tool " << tool;

        // The next gesture starts afresh.
        Click(tool, 9, 9);
        EXPECT_TRUE(canvas.CanUndo()) << "tool " << tool;
    }
}

TEST_F(DrawTools, APressDuringAGestureStartsAfresh)
{
    canvas.SetTool(kToolPencil);
    canvas.OnLButtonDown(Px(1), Px(1));
    canvas.OnMouseMove(Px(5), Px(1));
    // The second press drops the unfinished stroke instead of extending or committing it, so dots
    // 1 to 5 of row 1 never reach the glyph.
    canvas.OnLButtonDown(Px(8), Px(8)); // the release of the first stroke never came
    canvas.OnLButtonUp(Px(8), Px(8));
    EXPECT_EQ(Dots(canvas.Glyph()), (DotList{{8, 8}}));
}

TEST_F(DrawTools, ToolsChooseTheirCursors)
{
    canvas.SetTool(kToolPencil);
    EXPECT_EQ(canvas.CursorAt(Px(3), Px(3)), CanvasCursor::Pencil);
    // Pixel (3, 3) lies in the 6-pixel margin, outside the grid, where the pencil gives way to the
    // arrow.
    EXPECT_EQ(canvas.CursorAt(3, 3), CanvasCursor::Arrow);
    canvas.SetTool(kToolBrush);
    EXPECT_EQ(canvas.CursorAt(Px(3), Px(3)), CanvasCursor::Brush);
    canvas.SetTool(kToolEraser);
    EXPECT_EQ(canvas.CursorAt(Px(3), Px(3)), CanvasCursor::Eraser);
    canvas.SetTool(kToolLine);
    EXPECT_EQ(canvas.CursorAt(Px(3), Px(3)), CanvasCursor::Cross);
    canvas.SetTool(kToolNone);
    EXPECT_EQ(canvas.CursorAt(Px(3), Px(3)), CanvasCursor::Cross);
    canvas.OnLButtonDown(Px(3), Px(3));
    canvas.OnLButtonUp(Px(3), Px(3));
    EXPECT_TRUE(canvas.Glyph().IsBlank()) << "the base tool does nothing";
}

TEST_F(DrawTools, RubberBandSelectsTheCoveredCells)
{
    canvas.SetGlyph(test::Pattern(16, 16, 2));
    Select(1, 1, 3, 4);
    // Dots 1 to 3 across and 1 to 4 down, with the far edges one past the last dot and the values
    // doubled: (4, 5) becomes (8, 10).
    EXPECT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 10}));
    CGlyph expected;
    canvas.Glyph().CopyArea(expected, GlyphRect{1, 1, 4, 5});
    EXPECT_EQ(canvas.Content(), expected);
    EXPECT_EQ(canvas.CursorAt(Px(2), Px(2)), CanvasCursor::SizeAll);
    EXPECT_FALSE(canvas.CanUndo()) << "selecting is not a command";

    // Clicking outside the selection clears it.
    canvas.OnLButtonDown(Px(10), Px(10));
    canvas.OnLButtonUp(Px(10), Px(10));
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    EXPECT_EQ(canvas.Content().Width(), 0);
}

TEST_F(DrawTools, AQuickClickOnTheSelectionDeselectsAndASlowOneKeepsIt)
{
    Select(1, 1, 3, 3);
    canvas.OnLButtonDown(Px(2), Px(2));
    // The time between press and release decides: 2000 is over the double-click time of 500 and
    // keeps the selection, while the 100 below is under it and clears it.
    host.tick += 2000;
    canvas.OnLButtonUp(Px(2), Px(2));
    EXPECT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 8}));

    canvas.OnLButtonDown(Px(2), Px(2));
    host.tick += 100;
    canvas.OnLButtonUp(Px(2), Px(2));
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(DrawTools, DraggingTheSelectionMovesItsDots)
{
    canvas.SetGlyph(test::Pattern(16, 16, 3));
    const CGlyph before = canvas.Glyph();
    Select(1, 1, 3, 3);
    canvas.OnLButtonDown(Px(2), Px(2));
    // One dot to the right is 30 pixels, a whole cell, so the snapped outline moves by exactly one
    // dot. During the drag the canvas shows this outline, and it goes away with the release.
    canvas.OnMouseMove(Px(3), Px(2));
    EXPECT_TRUE(canvas.TrackerOutlineShown());
    canvas.OnLButtonUp(Px(3), Px(2));
    EXPECT_FALSE(canvas.TrackerOutlineShown());

    CGlyph expected = before;
    CGlyph content;
    // The expected glyph is built with CopyArea and MoveArea directly, so the test compares the
    // mouse path with the plain glyph operations.
    before.CopyArea(content, GlyphRect{1, 1, 4, 4});
    expected.MoveArea({1, 1}, {2, 1}, content);
    EXPECT_EQ(canvas.Glyph(), expected);
    EXPECT_EQ(canvas.Selection(), (GlyphRect{4, 2, 10, 8}));

    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), before);
    // The undo restores the selection along with the dots: {4, 2, 10, 8} goes back one dot, two
    // half dots, to the left.
    EXPECT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 8}));
    EXPECT_FALSE(canvas.CanUndo()) << "exactly one command";
}

TEST_F(DrawTools, ASelectionDraggedFarAwayStopsBesideTheGlyph)
{
    canvas.SetGlyph(test::Pattern(48, 48, 4));
    struct Case {
        int dx, dy;
        GlyphRect selection; // half dots
    };
    // A 4 × 6 selection at dots (10, 10).
    const Case cases[] = {
        {0, -100000, {20, -12, 28, 0}},
        {-100000, 0, {-8, 20, 0, 32}},
        {100000, 0, {96, 20, 104, 32}},
        {0, 100000, {20, 96, 28, 108}},
    };
    for (const Case &c : cases) {
        Select(10, 10, 13, 15);
        ASSERT_EQ(canvas.Selection(), (GlyphRect{20, 20, 28, 32}));
        canvas.OnLButtonDown(Px(11), Px(12));
        canvas.OnMouseMove(Px(11) + c.dx, Px(12) + c.dy);
        canvas.OnLButtonUp(Px(11) + c.dx, Px(12) + c.dy);
        EXPECT_EQ(canvas.Selection(), c.selection) << c.dx << "," << c.dy;
        // Takes the move back, so the next case starts from the same dots.
        canvas.Undo();
    }
}

TEST_F(DrawTools, ResizingReselectsWithoutMovingDots)
{
    canvas.SetGlyph(test::Pattern(48, 48, 5));
    const CGlyph before = canvas.Glyph();
    Select(10, 10, 17, 17); // 80 × 80 pixels
    const GlyphRect outline = canvas.SelectionClientRect();
    ASSERT_EQ(outline, (GlyphRect{106, 106, 186, 186}));
    EXPECT_EQ(canvas.CursorAt(outline.right - 1, outline.bottom - 1), CanvasCursor::SizeNWSE);

    // Grabs the bottom-right handle just inside the outline, whose far edges are exclusive. The
    // pointer then moves 20 pixels to the right, so the selection grows by two cells, from 36 to
    // 40 half dots, and its height stays.
    canvas.OnLButtonDown(outline.right - 2, outline.bottom - 2);
    canvas.OnMouseMove(outline.right + 18, outline.bottom - 2);
    canvas.OnLButtonUp(outline.right + 18, outline.bottom - 2);
    EXPECT_EQ(canvas.Glyph(), before);
    EXPECT_EQ(canvas.Selection(), (GlyphRect{20, 20, 40, 36}));
    CGlyph expected;
    before.CopyArea(expected, GlyphRect{10, 10, 20, 18});
    // After a resize the content is read again from the glyph under the new rectangle, here 10 × 8
    // dots; the old content is not stretched.
    EXPECT_EQ(canvas.Content(), expected);
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(DrawTools, LeavingTheSelectionToolDropsTheSelection)
{
    Select(1, 1, 3, 3);
    ASSERT_FALSE(canvas.Selection().IsEmpty());
    // Choosing another tool is enough to end the selection; no click on the canvas is needed.
    canvas.SetTool(kToolPencil);
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    EXPECT_TRUE(canvas.SelectionClientRect().IsEmpty());
}

} // namespace
} // namespace nubo
