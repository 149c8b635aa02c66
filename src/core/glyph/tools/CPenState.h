/*
 * Supplies the three things the freehand base leaves open: how the stroke is drawn, which command
 * records it, and the cursor shown.
 */
#pragma once

#include "CFreehandState.h"

namespace nubo {

// The pencil: a one-dot stroke.
class CPenState : public CFreehandState {
public:
    using CFreehandState::CFreehandState;

protected:
    void DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const override;
    std::unique_ptr<CDrawCommand> MakeCommand(std::vector<GlyphPoint> points) const override;
    CanvasCursor StrokeCursor() const override { return CanvasCursor::Pencil; }
};

} // namespace nubo
