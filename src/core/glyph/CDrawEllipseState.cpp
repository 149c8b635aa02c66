/*
 * Drags out an ellipse on a copy of the glyph and, on release, hands its two end dots to the
 * canvas as a command. While m_bDragging is set the copy is shown; the glyph itself is not written
 * here.
 */
#include "CDrawEllipseState.h"

#include "CDrawEllipseCommand.h"
#include "IGlyphCanvas.h"

namespace nubo {

const CGlyph *CDrawEllipseState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CDrawEllipseState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    m_preview = *m_pGlyph;
    m_bDragging = true;
    m_ptFrom = DotAt(x, y);
    m_preview.SetDot(m_ptFrom.x, m_ptFrom.y);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CDrawEllipseState::OnMouseMove(int x, int y)
{
    const CGlyph shown = m_preview;
    // Starting from the glyph again wipes the shape of the last move, which would otherwise stay
    // in the preview.
    m_preview = *m_pGlyph;
    m_ptTo = DotAt(x, y);
    DrawShape(m_preview);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

void CDrawEllipseState::OnLButtonUp(int x, int y)
{
    m_bDragging = false;
    m_ptTo = DotAt(x, y);
    m_pCtrl->ExecuteCommand(MakeCommand());
}

void CDrawEllipseState::OnCancelMode()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

void CDrawEllipseState::DrawShape(CGlyph &glyph) const
{
    glyph.DrawEllipse(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CDrawEllipseState::MakeCommand() const
{
    return std::make_unique<CDrawEllipseCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
