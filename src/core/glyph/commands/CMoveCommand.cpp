#include "CMoveCommand.h"

namespace nubo {

CMoveCommand::CMoveCommand(GlyphPoint from, GlyphPoint to, const CGlyph &content)
    : m_content(content), m_ptFrom(from), m_ptTo(to)
{
    const int w = content.Width();
    const int h = content.Height();
    m_rectBefore = {from.x, from.y, from.x + w, from.y + h};
    m_rectAfter = {to.x, to.y, to.x + w, to.y + h};
}

void CMoveCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.MoveArea(m_ptFrom, m_ptTo, m_content);
    // The rectangles were made in dots; the canvas shows selections in half-dot units. The points
    // are kept apart so that the rectangles are doubled once however often the command runs.
    const int w = m_content.Width();
    const int h = m_content.Height();
    m_rectBefore = GlyphRect{m_ptFrom.x, m_ptFrom.y, m_ptFrom.x + w, m_ptFrom.y + h}.Scaled(2);
    m_rectAfter = GlyphRect{m_ptTo.x, m_ptTo.y, m_ptTo.x + w, m_ptTo.y + h}.Scaled(2);
}

} // namespace nubo
