/*
 * Collects dots during a drag and shows them on a private copy of the glyph. The edited glyph
 * stays untouched until release, when the points move into one command. Cancelling drops them and
 * repaints from the unchanged glyph.
 */
#include "CFreehandState.h"

#include "glyph/IGlyphCanvas.h"

namespace nubo {

const CGlyph *CFreehandState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CFreehandState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    const GlyphPoint p = DotAt(x, y);
    m_points.push_back(p);
    m_preview = *m_pGlyph;
    m_bDragging = true;
    // The pressed dot alone is shown as a click would leave it: a stroke from the dot to itself.
    const GlyphPoint click[] = {p, p};
    ShowStroke(click);
}

void CFreehandState::OnMouseMove(int x, int y)
{
    m_points.push_back(DotAt(x, y));
    ShowStroke(m_points);
}

void CFreehandState::OnLButtonUp(int x, int y)
{
    m_bDragging = false;
    m_points.push_back(DotAt(x, y));
    m_pCtrl->ExecuteCommand(MakeCommand(std::move(m_points)));
    // A moved-from vector has no guaranteed content, so it is cleared before the next stroke.
    m_points.clear();
}

CanvasCursor CFreehandState::OnSetCursor(int x, int y)
{
    return CursorOverGrid(x, y, StrokeCursor());
}

void CFreehandState::OnCancelMode()
{
    m_points.clear();
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

void CFreehandState::ShowStroke(std::span<const GlyphPoint> points)
{
    // The old preview is kept for comparison, since the new one is rebuilt from the edited glyph.
    const CGlyph shown = m_preview;
    m_preview = *m_pGlyph;
    DrawStroke(m_preview, points);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

} // namespace nubo
