/*
 * Snapshots both glyphs, then erases along the stored points.
 */
#include "CEraserCommand.h"

namespace nubo {

void CEraserCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.ErasePolyline(m_points);
}

} // namespace nubo
