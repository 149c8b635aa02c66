/*
 * Fills the box between the two stored drag points, directly in a glyph or through a command.
 */
#include "CFillRectState.h"

#include "glyph/commands/CFillRectCommand.h"

namespace nubo {

void CFillRectState::DrawShape(CGlyph &glyph) const
{
    glyph.FillBox(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CFillRectState::MakeCommand() const
{
    return std::make_unique<CFillRectCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
