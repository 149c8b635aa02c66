#include "CBrushState.h"

#include <memory>

#include "glyph/IGlyphCanvas.h"
#include "glyph/commands/CPolylineCommand.h"

namespace nubo {

void CBrushState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    const GlyphPoint p = DotAt(x, y);
    m_points.push_back(p);
    m_preview = *m_pGlyph;
    m_preview.SetDot(p.x, p.y);
    m_preview.SetDot(p.x + 1, p.y);
    m_preview.SetDot(p.x, p.y + 1);
    m_preview.SetDot(p.x + 1, p.y + 1);
    m_bDragging = true;
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CBrushState::OnMouseMove(int x, int y)
{
    m_points.push_back(DotAt(x, y));
    RedrawStroke(2);
}

void CBrushState::OnLButtonUp(int x, int y)
{
    m_points.push_back(DotAt(x, y));
    m_preview = *m_pGlyph;
    m_bDragging = false;
    m_pCtrl->ExecuteCommand(std::make_unique<CPolylineCommand>(std::move(m_points), 2));
    m_points.clear();
}

CanvasCursor CBrushState::OnSetCursor(int x, int y)
{
    return CursorOverGrid(x, y, CanvasCursor::Brush);
}

} // namespace nubo
