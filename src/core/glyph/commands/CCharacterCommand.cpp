#include "CCharacterCommand.h"

#include <algorithm>

namespace nubo {

CCharacterCommand::CCharacterCommand(const GlyphRect &selection, const CGlyph &drawn) : m_drawn(drawn)
{
    m_rectBefore = selection.Normalized();
    m_rectAfter = m_rectBefore;
}

GlyphRect CCharacterCommand::TargetArea(const GlyphRect &selection, int width, int height)
{
    const GlyphRect whole{0, 0, width, height};
    if (selection.IsEmpty())
        return whole;
    // A selection moved partly off the glyph gives the part on it; one wholly off gives the glyph.
    const GlyphRect onGlyph = SelectionToDots(selection.Normalized()).Intersected(whole);
    return onGlyph.IsEmpty() ? whole : onGlyph;
}

int CCharacterCommand::TargetSide(const GlyphRect &area)
{
    return std::min(area.Width(), area.Height());
}

void CCharacterCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    const GlyphRect area = TargetArea(m_rectBefore, glyph.Width(), glyph.Height());
    glyph.ClearArea(area);
    const int left = area.left + (area.Width() - m_drawn.Width()) / 2;
    const int top = area.top + (area.Height() - m_drawn.Height()) / 2;
    for (int y = 0; y < m_drawn.Height(); ++y) {
        for (int x = 0; x < m_drawn.Width(); ++x) {
            // Only inside the area, even for a character drawn larger than it.
            if (m_drawn.GetDot(x, y) && area.Contains({left + x, top + y}))
                glyph.SetDot(left + x, top + y);
        }
    }
    if (!m_rectBefore.IsEmpty())
        glyph.CopyArea(content, SelectionToDots(m_rectBefore));
}

} // namespace nubo
