/*
 * Snapshots both glyphs, then outlines the ellipse in the glyph alone.
 */
#include "CDrawEllipseCommand.h"

namespace nubo {

void CDrawEllipseCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.DrawEllipse(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

} // namespace nubo
