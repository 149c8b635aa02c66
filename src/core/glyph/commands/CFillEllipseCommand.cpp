/*
 * Snapshots both glyphs, then fills the ellipse in the glyph alone.
 */
#include "CFillEllipseCommand.h"

namespace nubo {

void CFillEllipseCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.FillEllipse(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

} // namespace nubo
