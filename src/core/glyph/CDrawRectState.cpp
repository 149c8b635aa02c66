/*
 * Previews a rectangle during a mouse drag and commits it through a command on release. The press
 * fixes m_ptFrom, moves update m_ptTo and redraw the preview, and the canvas gets the old and the
 * new image for its repaint.
 */
#include "CDrawRectState.h"

#include "CDrawRectCommand.h"
#include "IGlyphCanvas.h"

namespace nubo {

const CGlyph *CDrawRectState::GetDisplayGlyph() const
{
    return m_bDragging ? &m_preview : m_pGlyph;
}

void CDrawRectState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    m_preview = *m_pGlyph;
    m_bDragging = true;
    m_ptFrom = DotAt(x, y);
    m_preview.SetDot(m_ptFrom.x, m_ptFrom.y);
    m_pCtrl->RepaintIfChanged(*m_pGlyph, m_preview);
}

void CDrawRectState::OnMouseMove(int x, int y)
{
    const CGlyph shown = m_preview;
    m_preview = *m_pGlyph;
    m_ptTo = DotAt(x, y);
    DrawShape(m_preview);
    m_pCtrl->RepaintIfChanged(shown, m_preview);
}

void CDrawRectState::OnLButtonUp(int x, int y)
{
    // The flag falls before the command runs, so GetDisplayGlyph already answers with the real
    // glyph if the canvas asks for it meanwhile.
    m_bDragging = false;
    m_ptTo = DotAt(x, y);
    m_pCtrl->ExecuteCommand(MakeCommand());
}

void CDrawRectState::OnCancelMode()
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    m_pCtrl->RepaintIfChanged(m_preview, *m_pGlyph);
}

void CDrawRectState::DrawShape(CGlyph &glyph) const
{
    glyph.DrawBox(m_ptFrom.x, m_ptFrom.y, m_ptTo.x, m_ptTo.y);
}

std::unique_ptr<CDrawCommand> CDrawRectState::MakeCommand() const
{
    return std::make_unique<CDrawRectCommand>(m_ptFrom, m_ptTo);
}

} // namespace nubo
