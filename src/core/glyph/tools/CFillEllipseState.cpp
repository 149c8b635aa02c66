/*
 * Fills the ellipse between the two stored drag points, in a glyph directly or through a command
 * holding both.
 */
#include "CFillEllipseState.h"

#include "glyph/commands/CFillEllipseCommand.h"

namespace nubo {

void CFillEllipseState::DrawShape(CGlyph &glyph) const
{
    glyph.FillEllipse(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CFillEllipseState::MakeCommand() const
{
    return std::make_unique<CFillEllipseCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
