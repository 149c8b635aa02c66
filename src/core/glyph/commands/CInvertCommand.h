#pragma once

#include "CDrawCommand.h"

namespace nubo {

// Inverts the dots of the selection, or of the whole glyph when there is no selection. The content
// glyph ends inverted too, matching the selection's new dots.
class CInvertCommand : public CDrawCommand {
public:
    // selection in half-dot units; may be empty.
    explicit CInvertCommand(const GlyphRect &selection);

    void Execute(CGlyph &glyph, CGlyph &content) override;
};

} // namespace nubo
