/*
 * Snapshots both glyphs, then draws the stored points at the stored thickness.
 */
#include "CPolylineCommand.h"

namespace nubo {

void CPolylineCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.DrawPolyline(m_points, m_nThickness);
}

} // namespace nubo
