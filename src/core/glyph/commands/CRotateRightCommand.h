#pragma once

#include "CDrawCommand.h"

namespace nubo {

// Turns the selection a quarter turn clockwise about its centre, or the whole glyph when there is no
// selection (then no selection is left afterwards).
class CRotateRightCommand : public CDrawCommand {
public:
    // selection in half-dot units; may be empty.
    explicit CRotateRightCommand(const GlyphRect &selection);

    void Execute(CGlyph &glyph, CGlyph &content) override;

protected:
    // The turn itself; the left-turning command overrides it.
    virtual void RotateArea(CGlyph &glyph, GlyphRect &rect, CGlyph &content);
};

} // namespace nubo
