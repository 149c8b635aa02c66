#pragma once

#include <vector>

#include "CDrawState.h"

namespace nubo {

// The pencil: a one-dot freehand stroke through every point the mouse passes.
class CPenState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    CanvasCursor OnSetCursor(int x, int y) override;
    void OnCancelMode() override;

protected:
    // Redraws the whole stroke into a fresh preview and repaints if it changed.
    void RedrawStroke(int thickness);

    CGlyph m_preview;
    std::vector<GlyphPoint> m_points;
    bool m_bDragging = false;
};

} // namespace nubo
