/*
 * Snapshots both glyphs, then fills the box in the glyph alone.
 */
#include "CFillRectCommand.h"

namespace nubo {

void CFillRectCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.FillBox(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

} // namespace nubo
