#include "CPenState.h"

#include <memory>

#include "glyph/IGlyphCanvas.h"
#include "glyph/commands/CPolylineCommand.h"

namespace nubo {

const CGlyph *CPenState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CPenState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    const GlyphPoint p = DotAt(x, y);
    m_points.push_back(p);
    m_preview = *m_pGlyph;
    m_bDragging = true;
    m_preview.SetDot(p.x, p.y);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CPenState::OnMouseMove(int x, int y)
{
    m_points.push_back(DotAt(x, y));
    RedrawStroke(1);
}

void CPenState::OnLButtonUp(int x, int y)
{
    m_bDragging = false;
    m_points.push_back(DotAt(x, y));
    m_pCtrl->ExecuteCommand(std::make_unique<CPolylineCommand>(std::move(m_points), 1));
    m_points.clear();
}

CanvasCursor CPenState::OnSetCursor(int x, int y)
{
    return CursorOverGrid(x, y, CanvasCursor::Pencil);
}

void CPenState::OnCancelMode()
{
    m_points.clear();
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

void CPenState::RedrawStroke(int thickness)
{
    const CGlyph shown = m_preview;
    m_preview = *m_pGlyph;
    m_preview.DrawPolyline(m_points, thickness);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

} // namespace nubo
