/*
 * Swaps in the left turn; the inherited Execute does the rest.
 */
#include "CRotateLeftCommand.h"

namespace nubo {

void CRotateLeftCommand::RotateArea(CGlyph &glyph, GlyphRect &rect, CGlyph &content)
{
    glyph.RotateAreaLeft(rect, content);
}

} // namespace nubo
