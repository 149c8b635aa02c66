/*
 * Runs a press, drag and release gesture on a private preview glyph; the edited glyph changes only
 * through the command made on release.
 */
#include "CDragShapeState.h"

#include "glyph/IGlyphCanvas.h"

namespace nubo {

const CGlyph *CDragShapeState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CDragShapeState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    m_preview = *m_pGlyph;
    m_bDragging = true;
    m_ptFrom = DotAt(x, y);
    m_preview.SetDot(m_ptFrom.x, m_ptFrom.y);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CDragShapeState::OnMouseMove(int x, int y)
{
    const CGlyph shown = m_preview;
    // Starting again from the edited glyph keeps shapes of earlier moves from piling up.
    m_preview = *m_pGlyph;
    m_ptTo = DotAt(x, y);
    DrawShape(m_preview);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

void CDragShapeState::OnLButtonUp(int x, int y)
{
    // Cleared before the command runs, so GetDisplayGlyph already returns the edited glyph.
    m_bDragging = false;
    m_ptTo = DotAt(x, y);
    m_pCtrl->ExecuteCommand(MakeCommand());
}

void CDragShapeState::OnCancelMode()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

} // namespace nubo
