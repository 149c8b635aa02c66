#include "CEraserState.h"

#include <memory>

#include "glyph/IGlyphCanvas.h"
#include "glyph/commands/CEraserCommand.h"

namespace nubo {

const CGlyph *CEraserState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CEraserState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    m_points.push_back(DotAt(x, y));
    m_bDragging = true;
    m_preview = *m_pGlyph;
    m_preview.ErasePolyline(m_points);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CEraserState::OnMouseMove(int x, int y)
{
    const GlyphPoint p = DotAt(x, y);
    if (!m_points.empty() && m_points.back() == p)
        return;
    m_points.push_back(p);
    RedrawStroke();
}

void CEraserState::OnLButtonUp(int x, int y)
{
    m_bDragging = false;
    m_points.push_back(DotAt(x, y));
    m_pCtrl->ExecuteCommand(std::make_unique<CEraserCommand>(std::move(m_points)));
    m_points.clear();
}

CanvasCursor CEraserState::OnSetCursor(int x, int y)
{
    return CursorOverGrid(x, y, CanvasCursor::Eraser);
}

void CEraserState::OnCancelMode()
{
    m_points.clear();
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

void CEraserState::RedrawStroke()
{
    const CGlyph shown = m_preview;
    m_preview = *m_pGlyph;
    m_preview.ErasePolyline(m_points);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

} // namespace nubo
