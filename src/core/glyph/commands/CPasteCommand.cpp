/*
 * Replaces the glyph's dots with a bitmap composed beforehand; content is only snapshotted, and
 * both selection rectangles are kept as given.
 */
#include "CPasteCommand.h"

namespace nubo {

CPasteCommand::CPasteCommand(const GlyphRect &before, const GlyphRect &after, const MonoBitmap &bitmap)
    : m_bitmap(bitmap)
{
    m_rectBefore = before;
    m_rectAfter = after;
}

void CPasteCommand::Execute(CGlyph &glyph, CGlyph &content)
{
    CDrawCommand::Execute(glyph, content);
    glyph.SetBitsFromBitmap(m_bitmap);
}

} // namespace nubo
