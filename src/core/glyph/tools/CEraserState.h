#pragma once

#include <vector>

#include "CDrawState.h"

namespace nubo {

// The eraser: clears a one-dot path through the points the mouse passes.
class CEraserState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    CanvasCursor OnSetCursor(int x, int y) override;
    void OnCancelMode() override;

private:
    void RedrawStroke();

    std::vector<GlyphPoint> m_points;
    CGlyph m_preview;
    bool m_bDragging = false;
};

} // namespace nubo
