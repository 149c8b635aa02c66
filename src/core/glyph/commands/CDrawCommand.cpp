/*
 * Copies both glyphs whole before a change, so undo needs no inverse operation.
 */
#include "CDrawCommand.h"

namespace nubo {

void CDrawCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    m_glyphBefore = glyph;
    m_contentBefore = content;
}

void CDrawCommand::Undo(CGlyph &glyph, CGlyph &content)
{
    glyph = m_glyphBefore;
    content = m_contentBefore;
}

} // namespace nubo
