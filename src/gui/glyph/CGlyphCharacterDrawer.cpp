/*
 * Renders a chosen character into the glyph on the canvas and, on request, into the other offered
 * sizes. Draw stores those others in m_pending, and ShowSize later replays them as canvas commands
 * when their size comes up. The request kept from the last successful Draw also feeds the trace
 * picture, which depends on the canvas glyph's width, so UpdateTrace has to run after each change
 * of size.
 */
#include "CGlyphCharacterDrawer.h"

#include <array>

#include "CGlyphEditCtrl.h"
#include "CGlyphEditState.h"
#include "CGlyphListBox.h"
#include "glyph/CharacterFont.h"
#include "glyph/commands/CCharacterCommand.h"

namespace nubo {

CGlyphCharacterDrawer::CGlyphCharacterDrawer(CGlyphEditCtrl &canvas, const CGlyphListBox &sizes,
                                             CGlyphEditState &state)
    : m_canvas(canvas), m_sizes(sizes), m_state(state)
{
}

std::vector<int> CGlyphCharacterDrawer::OfferedSizes() const
{
    std::vector<int> sizes;
    for (int row = 0; row < m_sizes.count(); ++row) {
        const int index = m_sizes.GlyphIndexAt(row);
        if (index >= 0)
            sizes.push_back(index);
    }
    return sizes;
}

std::optional<std::string> CGlyphCharacterDrawer::Draw(const CharacterRequest &request)
{
    const int current = m_sizes.GlyphIndexAt(m_sizes.currentRow());
    if (current < 0)
        return std::nullopt;
    // Everything is rendered before anything changes, so a refusal leaves every size as it was.
    CGlyph onCanvas;
    const int side = CCharacterCommand::TargetSide(m_canvas.CharacterArea());
    if (auto problem = RenderCharacterSquare(request.choice, side, onCanvas))
        return problem;
    int otherSizes = 0;
    if (request.allSizes) {
        // One bit stands for each size index: with 0, 2 and 3 offered and 2 on the canvas, the
        // mask becomes 1 | 8 = 9.
        for (int index : OfferedSizes())
            otherSizes |= index == current ? 0 : 1 << index;
    }
    std::array<CGlyph, kGlyphSizeCount> rendered = m_state.Glyphs();
    if (auto problem = RenderCharacterGlyphs(request.choice, otherSizes, rendered))
        return problem;

    for (int i = 0; i < kGlyphSizeCount; ++i) {
        if ((otherSizes & (1 << i)) == 0)
            continue;
        m_pending.Draw(i, m_state.Glyph(i), rendered[size_t(i)]);
        m_state.Compare(i);
    }
    m_canvas.DrawCharacter(onCanvas);
    // Reached only when every rendering worked, so a refused request leaves the earlier character
    // in place.
    m_lastCharacter = request;
    UpdateTrace();
    return std::nullopt;
}

void CGlyphCharacterDrawer::ShowSize(int index, const CGlyph &glyph)
{
    if (auto history = m_pending.Take(index, glyph)) {
        m_canvas.SetGlyph(history->before);
        for (const CGlyph &drawn : history->drawn)
            m_canvas.DrawCharacter(drawn);
    } else {
        m_canvas.SetGlyph(glyph);
    }
}

void CGlyphCharacterDrawer::SetTraceShown(bool shown)
{
    // Before the first drawn character this stays false, and the wish to show the trace is not
    // remembered.
    m_bTrace = shown && m_lastCharacter.has_value();
    UpdateTrace();
}

void CGlyphCharacterDrawer::UpdateTrace()
{
    if (!m_bTrace || !m_lastCharacter) {
        m_canvas.SetTracePicture(std::nullopt);
        return;
    }
    CGlyph picture;
    const int side = m_canvas.Glyph().Width();
    // An answer here is a message, which means failure, so that branch removes the picture.
    if (RenderCharacterSquare(m_lastCharacter->choice, side, picture))
        m_canvas.SetTracePicture(std::nullopt);
    else
        m_canvas.SetTracePicture(picture);
}

} // namespace nubo
