/*
 * Prepares content and the snapshots, then leaves the turn to the virtual RotateArea, so both
 * directions share one Execute.
 */
#include "CRotateRightCommand.h"

namespace nubo {

CRotateRightCommand::CRotateRightCommand(const GlyphRect &selection)
{
    m_rectBefore = selection;
    m_rectAfter = selection;
}

void CRotateRightCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    const GlyphRect area = HalveRect(m_rectBefore);
    if (area.IsEmpty())
        glyph.CopyArea(content, GlyphRect{0, 0, glyph.Width(), glyph.Height()});
    CDrawCommand::Execute(glyph, content);
    // The turn gets m_rectAfter by reference; without a selection, whatever it holds afterwards is
    // emptied below.
    RotateArea(glyph, m_rectAfter, content);
    if (m_rectBefore.IsEmpty())
        m_rectAfter = {};
}

void CRotateRightCommand::RotateArea(CGlyph &glyph, GlyphRect &rect, CGlyph &content)
{
    glyph.RotateAreaRight(rect, content);
}

} // namespace nubo
