/*
 * Clears the selected dots after the snapshot; m_rectAfter is never set, so no selection remains
 * afterwards.
 */
#include "CDeleteCommand.h"

namespace nubo {

CDeleteCommand::CDeleteCommand(const GlyphRect &selection)
{
    m_rectBefore = selection.Normalized();
}

void CDeleteCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    const GlyphRect r = HalveRect(m_rectBefore);
    glyph.ClearArea(r);
}

} // namespace nubo
