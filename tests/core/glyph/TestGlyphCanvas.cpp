/*
 * Drives CGlyphCanvas through its public calls and simulated mouse input, and checks what editing,
 * undo, selection and pasting do to the glyph. The tests set a glyph, run commands or gestures,
 * and compare the outcome with copies taken beforehand, often undoing to see those copies come
 * back. The shared fixture supplies the canvas, a fake host and a count of change callbacks. Two
 * units occur: Selection() counts half dots, so its values are twice the dot positions, while
 * CopyArea, the clipboard block and the Select helper work in whole dots.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/CGlyphCanvas.h"
#include "glyph/commands/CMoveCommand.h"
#include "glyph/commands/CPolylineCommand.h"

namespace nubo {
namespace {

using test::Blank;
using test::Dots;
using test::FakeHost;
using test::Pattern;
using test::Rows;

class GlyphCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cell size follows from this client size and the glyph's size, so pixel positions in
        // the tests hold only for these 500 × 500 pixels.
        canvas.SetClientSize(500, 500);
        // Counts reports from commands and undo. Setting a glyph does not report, which is why
        // tests can expect exact counts after SetGlyph.
        canvas.SetChangeCallback([this] { ++changes; });
    }

    // Hands the command straight to the canvas, without a tool or mouse events, so the tests that
    // use it depend only on the command and its undo.
    void Stroke(std::vector<GlyphPoint> points)
    {
        canvas.ExecuteCommand(std::make_unique<CPolylineCommand>(std::move(points), 1));
    }

    // Selects dots (l, t) … (r − 1, b − 1) with the selection tool's rubber band.
    void Select(int l, int t, int r, int b)
    {
        // The cell width must be read after the glyph is set, since it changes with the glyph's
        // size: a 30-dot glyph gets 16 pixels a cell here, and a 48-dot glyph has to get fewer.
        const int c = canvas.Layout().CellWidth();
        canvas.SetTool(kToolSelect);
        // The glyph starts 6 pixels into the client area. Pressing one pixel inside the first cell
        // and releasing one pixel before the edge of column r and row b keeps both ends clear of
        // cell borders, so the last dot taken is (r − 1, b − 1).
        canvas.OnLButtonDown(6 + l * c + 1, 6 + t * c + 1);
        canvas.OnMouseMove(6 + r * c - 1, 6 + b * c - 1);
        canvas.OnLButtonUp(6 + r * c - 1, 6 + b * c - 1);
        // Moves the fake clock well past this gesture, so that a following press is not close to
        // it in time.
        host.tick += 5000;
    }

    MonoBitmap BitmapOf(const std::vector<std::string> &rows)
    {
        MonoBitmap bitmap;
        // The first row gives the width, so there must be at least one row, and all rows should be
        // equally long.
        EXPECT_TRUE(bitmap.Create(int(rows[0].size()), int(rows.size())));
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x)
                bitmap.SetDot(int(x), int(y), rows[y][x] == '#');
        }
        return bitmap;
    }

    // The host must stay declared before the canvas: members are built in this order and destroyed
    // in reverse, so the canvas never holds a reference to a host that is gone.
    FakeHost host;
    CGlyphCanvas canvas{host};
    int changes = 0;
};

TEST_F(GlyphCanvas, UndoRestoresGlyphAndContentByteForByte)
{
    canvas.SetGlyph(Pattern(16, 16, 1));
    const CGlyph original = canvas.Glyph();
    const CGlyph originalContent = canvas.Content();
    ASSERT_TRUE(canvas.PasteBitmap(BitmapOf({"#.#", ".#."}), false));
    // The 3 × 2 bitmap lands at the top left and becomes the selection: 3 dots are 6 half dots, 2
    // dots are 4.
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 6, 4}));
    const CGlyph pasted = canvas.Glyph();
    const CGlyph pastedContent = canvas.Content();
    EXPECT_EQ(Rows(pastedContent), (std::vector<std::string>{"#.#", ".#."}));

    Stroke({{5, 5}, {9, 9}});
    EXPECT_TRUE(canvas.Selection().IsEmpty()) << "drawing ends the selection";
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), pasted);
    EXPECT_EQ(canvas.Content(), pastedContent);
    // A drawing command keeps no selection to return to; the paste's own undo brings back the one
    // from before the paste.
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    EXPECT_EQ(canvas.Content(), originalContent);
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    // The paste, the stroke and the two undos report once each.
    EXPECT_EQ(changes, 4);
}

TEST_F(GlyphCanvas, UndoingAPasteBringsBackTheEarlierSelection)
{
    canvas.SetGlyph(Pattern(16, 16, 10));
    const CGlyph original = canvas.Glyph();
    // Takes 4 × 3 dots away from the corner, so this selection cannot be confused with the one the
    // paste makes at (0, 0).
    Select(3, 3, 7, 6);
    const GlyphRect selection = canvas.Selection();
    const CGlyph content = canvas.Content();
    ASSERT_TRUE(canvas.PasteBitmap(BitmapOf({"##", "##"}), false));
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 4, 4}));
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    EXPECT_EQ(canvas.Content(), content);
    EXPECT_EQ(canvas.Selection(), selection);
}

TEST_F(GlyphCanvas, UndoGoesBackOneCommandAtATime)
{
    canvas.SetGlyph(Blank(24, 24));
    Stroke({{0, 0}, {5, 0}});
    Stroke({{0, 3}, {5, 3}});
    canvas.Undo();
    // A stroke includes both end points: x from 0 to 5 is 6 dots. Had one undo removed both
    // strokes, the count would be 0.
    EXPECT_EQ(Dots(canvas.Glyph()).size(), 6u);
    canvas.Undo();
    EXPECT_TRUE(canvas.Glyph().IsBlank());
    EXPECT_FALSE(canvas.CanUndo());
    const int before = changes;
    canvas.Undo();
    EXPECT_EQ(changes, before) << "nothing to undo, nothing to report";

    // A new glyph starts a new history.
    Stroke({{1, 1}, {1, 1}});
    // The stroke before this call leaves something to undo, so CanUndo() turning false shows that
    // SetGlyph dropped it.
    canvas.SetGlyph(Blank(16, 16));
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(GlyphCanvas, InvertWithoutSelectionTurnsTheWholeGlyph)
{
    canvas.SetGlyph(Pattern(16, 16, 2));
    const CGlyph original = canvas.Glyph();
    canvas.InvertSelection();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_NE(canvas.Glyph().GetDot(x, y), original.GetDot(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    EXPECT_TRUE(canvas.Selection().IsEmpty());
}

TEST_F(GlyphCanvas, InvertWithSelectionTurnsOnlyTheSelectedDots)
{
    canvas.SetGlyph(Pattern(16, 16, 3));
    const CGlyph original = canvas.Glyph();
    Select(2, 3, 6, 5);
    const GlyphRect selection = canvas.Selection();
    canvas.InvertSelection();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The same half-open area as Select(2, 3, 6, 5): columns 2 to 5, rows 3 and 4.
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            // Comparing with != acts as an exclusive or: inside the area the expected dot is the
            // opposite of the original, outside it is the original.
            ASSERT_EQ(canvas.Glyph().GetDot(x, y), original.GetDot(x, y) != inside) << x << "," << y;
        }
    }
    CGlyph shown;
    // This area is in dots; the canvas reports the same selection as (4, 6, 12, 10) in half dots.
    canvas.Glyph().CopyArea(shown, GlyphRect{2, 3, 6, 5});
    EXPECT_EQ(canvas.Content(), shown) << "the content follows the selection's dots";
    EXPECT_EQ(canvas.Selection(), selection);
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    EXPECT_EQ(canvas.Selection(), selection);
}

TEST_F(GlyphCanvas, RotatingASelectionBothWaysGivesItBack)
{
    canvas.SetGlyph(Pattern(16, 16, 4));
    const CGlyph original = canvas.Glyph();
    Select(2, 2, 6, 6);
    const GlyphRect selection = canvas.Selection();
    canvas.RotateSelectionRight();
    // Guards the check after it: if neither turn did anything, the glyph would also equal the
    // original.
    EXPECT_NE(canvas.Glyph(), original);
    canvas.RotateSelectionLeft();
    EXPECT_EQ(canvas.Glyph(), original);
    EXPECT_EQ(canvas.Selection(), selection);

    // A 3 × 2 selection turns about its half-dot centre.
    Select(1, 1, 4, 3);
    ASSERT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 6}));
    canvas.RotateSelectionRight();
    // The centre of (2, 2, 8, 6) is (5, 4) in half dots. Turned, the area is 4 wide and 6 high, so
    // it spans 5 ± 2 and 4 ± 3, which gives (3, 1, 7, 7). The odd edges lie in the middle of dots,
    // which is why selections are kept in half dots.
    EXPECT_EQ(canvas.Selection(), (GlyphRect{3, 1, 7, 7}));
    EXPECT_EQ(canvas.Content().Width(), 2);
    canvas.Undo();
    EXPECT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 6}));
}

TEST_F(GlyphCanvas, RotatingWithoutSelectionTurnsTheWholeGlyph)
{
    canvas.SetGlyph(Pattern(24, 24, 5));
    CGlyph expected = canvas.Glyph();
    expected.RotateRight();
    canvas.RotateSelectionRight();
    EXPECT_EQ(Rows(canvas.Glyph()), Rows(expected));
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    // Two left turns after the right one leave the glyph a net quarter turn to the left, so a left
    // turn that merely undid the right one would not pass.
    canvas.RotateSelectionLeft();
    canvas.RotateSelectionLeft();
    expected.RotateLeft();
    expected.RotateLeft();
    EXPECT_EQ(Rows(canvas.Glyph()), Rows(expected));
}

TEST_F(GlyphCanvas, DeleteNeedsASelection)
{
    canvas.SetGlyph(Pattern(16, 16, 6));
    const CGlyph original = canvas.Glyph();
    canvas.DeleteSelection();
    // Without a selection the call must neither record an undo step nor report a change.
    EXPECT_FALSE(canvas.CanUndo());
    EXPECT_EQ(changes, 0);

    Select(0, 0, 4, 4);
    canvas.DeleteSelection();
    EXPECT_TRUE(canvas.Selection().IsEmpty());
    // The 4 × 4 corner must be clear; a dot with x or y of 4 or more keeps its value.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(canvas.Glyph().GetDot(x, y), x >= 4 || y >= 4 ? original.GetDot(x, y) : false);
    }
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    // Undo brings back the selection along with the dots: 4 dots a side are 8 half dots.
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 8, 8}));
}

TEST_F(GlyphCanvas, MoveCommandUndoRestoresBothPlaces)
{
    canvas.SetGlyph(Pattern(16, 16, 7));
    const CGlyph original = canvas.Glyph();
    CGlyph content;
    original.CopyArea(content, GlyphRect{1, 1, 4, 3});
    canvas.ExecuteCommand(std::make_unique<CMoveCommand>(GlyphPoint{1, 1}, GlyphPoint{8, 9}, content));
    // The 3 × 2 content now lies at dot (8, 9): doubled, that is (16, 18), and adding 6 and 4
    // gives (22, 22).
    EXPECT_EQ(canvas.Selection(), (GlyphRect{16, 18, 22, 22}));
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), original);
    // Nothing was selected before the command ran, yet its undo selects the source area, dots (1,
    // 1) to (3, 2), because that is where the content is again.
    EXPECT_EQ(canvas.Selection(), (GlyphRect{2, 2, 8, 6}));
}

TEST_F(GlyphCanvas, SelectAllTakesTheWholeGlyph)
{
    canvas.SetGlyph(Pattern(30, 30, 8));
    canvas.SelectAll();
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 60, 60}));
    EXPECT_EQ(canvas.Content(), canvas.Glyph());
    // In client pixels the glyph starts at the 6-pixel margin and takes 30 cells of 16 pixels, so
    // it ends at 486, inside the 500-pixel client area.
    EXPECT_EQ(canvas.SelectionClientRect(), (GlyphRect{6, 6, 6 + 30 * 16, 6 + 30 * 16}));
}

TEST_F(GlyphCanvas, ClipboardBlockScalesBetweenSizes)
{
    canvas.SetGlyph(Blank(16, 16));
    EXPECT_FALSE(canvas.CopySelectionBlock()) << "nothing selected";
    CGlyph source = Blank(16, 16);
    // FillBox includes both corners, so this sets 5 × 5 dots; with one cleared, 24 remain. Select
    // leaves its right and bottom out, hence 7 in the call that takes the same square.
    source.FillBox(2, 2, 6, 6);
    source.ClearDot(4, 4);
    canvas.SetGlyph(source);
    Select(2, 2, 7, 7);
    const auto block = canvas.CopySelectionBlock();
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), kGlyphClipBlockSize);
    // The block stores dots, not half dots: the left edge is at byte 0, the right edge at byte 8
    // and the source glyph's width at byte 16.
    EXPECT_EQ((*block)[0], 2);
    EXPECT_EQ((*block)[8], 7);
    EXPECT_EQ((*block)[16], 16);

    canvas.SetGlyph(Blank(32, 32));
    // With scaling, the factor is the ratio of the glyph sizes, 32 / 16 = 2. The square grows from
    // 5 to 10 dots, and the hole at (2, 2) within it covers (4, 4) to (5, 5).
    ASSERT_TRUE(canvas.PasteGlyphBlock(*block, true));
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 20, 20}));
    EXPECT_EQ(Dots(canvas.Glyph()).size(), size_t(100 - 4)) << "a 10 × 10 square with a 2 × 2 hole";
    EXPECT_FALSE(canvas.Glyph().GetDot(4, 4));
    EXPECT_FALSE(canvas.Glyph().GetDot(5, 5));
    EXPECT_EQ(canvas.Content().Width(), 10);

    canvas.SetGlyph(Blank(32, 32));
    ASSERT_TRUE(canvas.PasteGlyphBlock(*block, false));
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 10, 10}));
    EXPECT_EQ(Dots(canvas.Glyph()).size(), size_t(25 - 1));

    // Shrinking keeps a lone dot.
    canvas.SetGlyph(Blank(48, 48));
    canvas.SetTool(kToolPencil);
    const int c = canvas.Layout().CellWidth();
    // Presses on the last dot, (47, 47), as the only one set. Going from 48 to 16 dots merges 3 ×
    // 3 dots into one, and 47 / 3 gives 15.
    canvas.OnLButtonDown(6 + 47 * c, 6 + 47 * c);
    canvas.OnLButtonUp(6 + 47 * c, 6 + 47 * c);
    canvas.SelectAll();
    const auto whole = canvas.CopySelectionBlock();
    canvas.SetGlyph(Blank(16, 16));
    ASSERT_TRUE(canvas.PasteGlyphBlock(*whole, true));
    EXPECT_EQ(Dots(canvas.Glyph()), (std::vector<std::pair<int, int>>{{15, 15}}));
}

TEST_F(GlyphCanvas, MalformedClipboardBlocksPasteNothing)
{
    canvas.SetGlyph(Pattern(16, 16, 9));
    canvas.SelectAll();
    const std::vector<uint8_t> good = *canvas.CopySelectionBlock();
    const CGlyph before = canvas.Glyph();
    // Copies the valid block and overwrites one 32-bit field, lowest byte first. Each bad block
    // thus differs from a valid one in a single field, so that field alone must cause the refusal.
    auto with = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < 4; ++i)
            b.at(offset + i) = uint8_t(uint32_t(value) >> (8 * i));
        return b;
    };
    const std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(good.begin(), good.end() - 1), // short
        with(16, 0),                                        // no width
        with(20, 49),                                       // taller than the store
        with(8, 0),                                         // empty selection
        with(12, 1000000),                                  // selection far outside
        with(0, INT32_MIN),
        with(8, 40), // selection wider than its glyph
    };
    // Both paste modes must refuse; a check made only while scaling would let the unscaled paste
    // through.
    for (const auto &b : bad) {
        EXPECT_FALSE(canvas.PasteGlyphBlock(b, true));
        EXPECT_FALSE(canvas.PasteGlyphBlock(b, false));
    }
    EXPECT_EQ(canvas.Glyph(), before);
    EXPECT_FALSE(canvas.CanUndo());
}

TEST_F(GlyphCanvas, BitmapPasteCutsOrStretches)
{
    // A 100 × 20 picture without scaling overwrites the top 20 rows of the left 48 columns.
    canvas.SetGlyph(Blank(48, 48));
    // Starting from a fully set glyph shows that white pixels clear dots in the pasted area, and
    // that rows 20 to 47 stay untouched.
    CGlyph full = Blank(48, 48);
    full.FillBox(0, 0, 47, 47);
    canvas.SetGlyph(full);
    std::vector<uint32_t> pixels(100 * 20, 0xFFFFFFFF);
    // One dark pixel at column 7, row 5.
    pixels[5 * 100 + 7] = 0xFF000000;
    MonoBitmap picture;
    ASSERT_TRUE(picture.FromArgb(pixels, 100, 20, 100));
    ASSERT_TRUE(canvas.PasteBitmap(picture, false));
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(canvas.Glyph().GetDot(x, y), y >= 20 || (x == 7 && y == 5)) << x << "," << y;
    }
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 96, 40}));
    canvas.Undo();
    EXPECT_EQ(canvas.Glyph(), full);

    // Scaled, it covers the whole glyph and a lone dark pixel survives the shrinking.
    canvas.SetGlyph(Blank(16, 16));
    ASSERT_TRUE(canvas.PasteBitmap(picture, true));
    // The 100 × 20 picture shrinks by a different factor each way: column 7 goes to 7 · 16 / 100 =
    // 1 and row 5 to 5 · 16 / 20 = 4.
    EXPECT_EQ(Dots(canvas.Glyph()), (std::vector<std::pair<int, int>>{{1, 4}}));
    EXPECT_EQ(canvas.Selection(), (GlyphRect{0, 0, 32, 32}));

    EXPECT_FALSE(canvas.PasteBitmap(MonoBitmap(), true));
}

TEST_F(GlyphCanvas, PreviewsRepaintOnlyWhenTheyChange)
{
    canvas.SetGlyph(Blank(16, 16));
    canvas.SetTool(kToolLine);
    const int c = canvas.Layout().CellWidth();
    // Starts in the middle of cell (0, 0), so that the one-pixel move after it cannot leave the
    // cell.
    canvas.OnLButtonDown(6 + c / 2, 6 + c / 2);
    const int afterPress = host.invalidations;
    canvas.OnMouseMove(6 + c / 2 + 1, 6 + c / 2 + 1); // same cell: the same preview
    EXPECT_EQ(host.invalidations, afterPress);
    canvas.OnMouseMove(6 + 3 * c, 6 + c / 2);
    EXPECT_GT(host.invalidations, afterPress);
    canvas.OnLButtonUp(6 + 3 * c, 6 + c / 2);
    // Releasing the button must also release the mouse capture.
    EXPECT_FALSE(canvas.HasCapture());
}

} // namespace
} // namespace nubo
