#pragma once

#include "CRotateRightCommand.h"

namespace nubo {

// Turns the selection, or the whole glyph, a quarter turn counter-clockwise.
class CRotateLeftCommand : public CRotateRightCommand {
public:
    using CRotateRightCommand::CRotateRightCommand;

protected:
    void RotateArea(CGlyph &glyph, GlyphRect &rect, CGlyph &content) override;
};

} // namespace nubo
