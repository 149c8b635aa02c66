/*
 * Gives tools empty default handlers, so each overrides only what it needs, and helpers that ask
 * the canvas layout about client points.
 */
#include "CDrawState.h"

#include "glyph/IGlyphCanvas.h"

namespace nubo {

void CDrawState::OnLButtonDown(int, int) {}

void CDrawState::OnLButtonUp(int, int) {}

void CDrawState::OnMouseMove(int, int) {}

CanvasCursor CDrawState::OnSetCursor(int, int)
{
    return CanvasCursor::None;
}

void CDrawState::OnCancelMode() {}

GlyphPoint CDrawState::DotAt(int x, int y) const
{
    return m_pCtrl->Layout().ClientToDot(x, y);
}

CanvasCursor CDrawState::CursorOverGrid(int x, int y, CanvasCursor cursor) const
{
    // None outside the grid hands the cursor choice back to the canvas.
    return m_pCtrl->Layout().GridRect().Contains({x, y}) ? cursor : CanvasCursor::None;
}

} // namespace nubo
