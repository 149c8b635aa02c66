/*
 * Snapshots both glyphs, then outlines the box in the glyph alone.
 */
#include "CDrawRectCommand.h"

namespace nubo {

void CDrawRectCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.DrawBox(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

} // namespace nubo
