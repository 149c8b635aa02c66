#pragma once

#include "CDrawCommand.h"

namespace nubo {

// Clears the dots of the selection and ends the selection; undoing brings both back.
class CDeleteCommand : public CDrawCommand {
public:
    // selection in half-dot units.
    explicit CDeleteCommand(const GlyphRect &selection);

    void Execute(CGlyph &glyph, CGlyph &content) override;
};

} // namespace nubo
