#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphTestUtil.h"
#include "glyph/CGlyphCanvas.h"
#include "glyph/commands/CCharacterCommand.h"

namespace nubo {
namespace {

using test::Blank;
using test::FakeHost;
using test::FromRows;
using test::Rows;

// A stand-in for a rendered character that shows where it landed: only its top-left and
// bottom-right dots are set.
CGlyph CornerMarks(int side)
{
    CGlyph drawn = Blank(side, side);
    drawn.SetDot(0, 0);
    drawn.SetDot(side - 1, side - 1);
    return drawn;
}

struct Case {
    const char *name;
    GlyphRect selection; // half-dot units
    int side;            // the side the character is rendered at
    std::vector<std::string> after;
};

// The character replaces the dots of the selection (fitted to its shorter side, centred), or of the
// whole glyph; one undo brings back the glyph, the selection and its content exactly.
TEST(CharacterCommand, ReplacesTheTargetAreaAndUndoesByteForByte)
{
    const std::vector<std::string> inked(8, "########");
    const Case cases[] = {
        {"no selection: the whole glyph",
         {},
         8,
         {"#.......", "........", "........", "........", "........", "........", "........", ".......#"}},
        {"a selection taller than wide: centred down it",
         GlyphRect{2, 1, 6, 7}.Scaled(2),
         4,
         {"########", "##....##", "###...##", "##....##", "##....##", "##...###", "##....##", "########"}},
        {"a selection partly off the glyph: the part on it",
         GlyphRect{-2, -2, 3, 4}.Scaled(2),
         3,
         {"#..#####", "...#####", "..######", "...#####", "########", "########", "########", "########"}},
        {"a selection wholly off the glyph: the whole glyph",
         GlyphRect{9, 9, 12, 12}.Scaled(2),
         8,
         {"#.......", "........", "........", "........", "........", "........", "........", ".......#"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        CGlyphCanvas canvas(host);
        int changes = 0;
        canvas.SetChangeCallback([&changes] { ++changes; });
        canvas.SetGlyph(FromRows(inked));
        canvas.SetSelection(c.selection);
        const CGlyph before = canvas.Glyph();
        const CGlyph contentBefore = canvas.Content();

        const int side = CCharacterCommand::TargetSide(canvas.CharacterArea());
        ASSERT_EQ(side, c.side);
        canvas.DrawCharacter(CornerMarks(side));
        EXPECT_EQ(Rows(canvas.Glyph()), c.after);
        EXPECT_EQ(canvas.Selection(), c.selection.Normalized()) << "the selection stays";
        if (!c.selection.IsEmpty()) {
            CGlyph under;
            canvas.Glyph().CopyArea(under, SelectionToDots(c.selection));
            EXPECT_EQ(canvas.Content(), under) << "the content is the new dots under the selection";
        }
        EXPECT_TRUE(canvas.CanUndo());

        canvas.Undo();
        EXPECT_EQ(canvas.Glyph(), before);
        EXPECT_EQ(canvas.Content(), contentBefore);
        EXPECT_EQ(canvas.Selection(), c.selection.Normalized());
        EXPECT_FALSE(canvas.CanUndo()) << "one command";
        EXPECT_EQ(changes, 2);
    }
}

// A character rendered larger than the area (a caller's mistake) still changes nothing outside it.
TEST(CharacterCommand, NeverDrawsOutsideTheArea)
{
    FakeHost host;
    CGlyphCanvas canvas(host);
    canvas.SetGlyph(Blank(8, 8));
    canvas.SetSelection(GlyphRect{2, 2, 4, 4}.Scaled(2));
    CGlyph full = Blank(8, 8);
    full.FillBox(0, 0, 7, 7);
    canvas.DrawCharacter(full);
    EXPECT_EQ(Rows(canvas.Glyph()),
              (std::vector<std::string>{"........", "........", "..##....", "..##....", "........",
                                        "........", "........", "........"}));
}

} // namespace
} // namespace nubo
