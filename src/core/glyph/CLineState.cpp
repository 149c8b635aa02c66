/*
 * Previews a line on a copy of the glyph while the button is held, leaving the edited glyph alone
 * until the release passes both end points to a command.
 */
#include "CLineState.h"

#include <memory>

#include "CLineCommand.h"
#include "IGlyphCanvas.h"

namespace nubo {

const CGlyph *CLineState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CLineState::OnLButtonDown(int x, int y)
{
    // Without the capture the canvas would pass on neither moves nor the release.
    m_pCtrl->SetCapture();
    m_preview = *m_pGlyph;
    m_bDragging = true;
    m_ptStart = DotAt(x, y);
    m_preview.SetDot(m_ptStart.x, m_ptStart.y);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CLineState::OnMouseMove(int x, int y)
{
    const CGlyph shown = m_preview;
    // Starting again from the edited glyph erases the line drawn for the previous pointer
    // position.
    m_preview = *m_pGlyph;
    m_ptEnd = DotAt(x, y);
    m_preview.DrawLine(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, 1);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

void CLineState::OnLButtonUp(int x, int y)
{
    m_bDragging = false;
    m_ptEnd = DotAt(x, y);
    m_pCtrl->ExecuteCommand(std::make_unique<CLineCommand>(m_ptStart, m_ptEnd));
}

void CLineState::OnCancelMode()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

} // namespace nubo
