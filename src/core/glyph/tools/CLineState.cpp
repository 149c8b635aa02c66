/*
 * Draws the line between the two drag points with width argument 1, or makes its command.
 */
#include "CLineState.h"

#include "glyph/commands/CLineCommand.h"

namespace nubo {

void CLineState::DrawShape(CGlyph &glyph) const
{
    glyph.DrawLine(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y, 1);
}

std::unique_ptr<CDrawCommand> CLineState::MakeCommand() const
{
    return std::make_unique<CLineCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
