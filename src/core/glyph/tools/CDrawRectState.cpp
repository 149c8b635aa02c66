/*
 * Previews and commits the box from the same two dots, with the command repeating the preview's
 * DrawBox call.
 */
#include "CDrawRectState.h"

#include "glyph/commands/CDrawRectCommand.h"

namespace nubo {

void CDrawRectState::DrawShape(CGlyph &glyph) const
{
    glyph.DrawBox(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CDrawRectState::MakeCommand() const
{
    return std::make_unique<CDrawRectCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
