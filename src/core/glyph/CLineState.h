#pragma once

#include "CDrawState.h"

namespace nubo {

// The line tool: a one-dot line from the press to the release.
class CLineState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnCancelMode() override;

private:
    GlyphPoint m_ptStart;
    GlyphPoint m_ptEnd;
    CGlyph m_preview;
    bool m_bDragging = false;
};

} // namespace nubo
