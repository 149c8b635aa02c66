/*
 * Inverts the content glyph and pastes it back over the area it came from.
 */
#include "CInvertCommand.h"

namespace nubo {

CInvertCommand::CInvertCommand(const GlyphRect &selection)
{
    m_rectBefore = selection;
    m_rectAfter = selection;
}

void CInvertCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    GlyphRect area = HalveRect(m_rectBefore);
    if (area.IsEmpty()) {
        area = {0, 0, glyph.Width(), glyph.Height()};
        glyph.CopyArea(content, area);
    }
    // With a selection, content must already hold its dots, because they are what gets inverted
    // and pasted.
    CDrawCommand::Execute(glyph, content);
    content.InvertAll();
    glyph.PasteArea(content, area.left, area.top);
}

} // namespace nubo
