#pragma once

#include "CDrawCommand.h"

namespace nubo {

// Draws a character, already rendered as a square glyph, into the glyph: the dots of the target area
// are cleared and the character is put in the middle of it. The target area is the selection's dots
// where they lie on the glyph, else the whole glyph. A selection stays selected, and its content
// glyph takes the new dots under it.
class CCharacterCommand : public CDrawCommand {
public:
    // selection in half-dot units (empty for none); drawn is the character at TargetSide.
    CCharacterCommand(const GlyphRect &selection, const CGlyph &drawn);

    void Execute(CGlyph &glyph, CGlyph &content) override;

    // The dots a character goes into on a glyph of this size.
    static GlyphRect TargetArea(const GlyphRect &selection, int width, int height);
    // The side of the square the character is rendered at for an area: the area's shorter side, so
    // the character keeps its shape and fits.
    static int TargetSide(const GlyphRect &area);

private:
    CGlyph m_drawn;
};

} // namespace nubo
