/*
 * Snapshots both glyphs, then draws the line with thickness 1.
 */
#include "CLineCommand.h"

namespace nubo {

void CLineCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.DrawLine(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y, 1);
}

} // namespace nubo
