#pragma once

#include "CFreehandState.h"

namespace nubo {

// The brush: a two-dot-wide stroke, growing right and down from the pointer.
class CBrushState : public CFreehandState {
public:
    using CFreehandState::CFreehandState;

protected:
    void DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const override;
    std::unique_ptr<CDrawCommand> MakeCommand(std::vector<GlyphPoint> points) const override;
    CanvasCursor StrokeCursor() const override { return CanvasCursor::Brush; }
};

} // namespace nubo
