/*
 * Previews and commits the ellipse from the same two dots, with the command repeating the
 * DrawEllipse call used for the preview.
 */
#include "CDrawEllipseState.h"

#include "glyph/commands/CDrawEllipseCommand.h"

namespace nubo {

void CDrawEllipseState::DrawShape(CGlyph &glyph) const
{
    glyph.DrawEllipse(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CDrawEllipseState::MakeCommand() const
{
    return std::make_unique<CDrawEllipseCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
