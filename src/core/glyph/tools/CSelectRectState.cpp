/*
 * Runs selection drags through a tracker that exists from press to release or cancel. The press
 * decides between a rubber band and a move or resize, and the tracker's hatched style remembers
 * that choice. Finishing either copies the covered dots into the content glyph and selects them,
 * or issues a move command carrying the content. The selection is kept at twice the dot
 * coordinates, so it is converted on the way in and out.
 */
#include "CSelectRectState.h"

#include <memory>

#include "glyph/IGlyphCanvas.h"
#include "glyph/commands/CMoveCommand.h"

namespace nubo {

CNUBOTracker CSelectRectState::MakeTracker() const
{
    GlyphRect r = SelectionToDots(m_pCtrl->Selection());
    m_pCtrl->Layout().DotsToClient(r);
    return CNUBOTracker(m_pCtrl->Layout(), r, CNUBOTracker::kSolidLine | CNUBOTracker::kResizeInside);
}

void CSelectRectState::OnLButtonDown(int x, int y)
{
    m_pCtrl->SetCapture();
    const GlyphRect dots = SelectionToDots(m_pCtrl->Selection());
    // A size mismatch means the content no longer matches the selection, so it is copied again,
    // clipped to the glyph, before a move can use it.
    if (dots.Width() != m_pContent->Width() || dots.Height() != m_pContent->Height())
        m_pGlyph->CopyArea(*m_pContent, dots.Intersected({0, 0, m_pGlyph->Width(), m_pGlyph->Height()}));

    CNUBOTracker tracker = MakeTracker();
    const GlyphPoint p{x, y};
    const CNUBOTracker::Hit hit = tracker.HitTest(p);
    if (hit == CNUBOTracker::kHitNothing) {
        tracker.SetRect({});
        tracker.SetStyle(CNUBOTracker::kHatchedBorder);
        tracker.BeginRubberBand(p, true);
    } else {
        // The start rectangle and time are needed at release to tell a resize, a move and a quick
        // click apart.
        m_rcOld = tracker.Rect();
        m_nPressTick = m_pCtrl->TickCount();
        tracker.BeginTrack(hit, p, false);
    }
    m_tracker = tracker;
}

void CSelectRectState::OnMouseMove(int x, int y)
{
    if (m_tracker)
        m_tracker->Track({x, y});
}

void CSelectRectState::OnLButtonUp(int x, int y)
{
    // The release point is tracked first, so the final rectangle includes it even without a
    // preceding move event.
    OnMouseMove(x, y);
    Finish(true);
}

void CSelectRectState::OnCancelMode()
{
    Finish(false);
}

void CSelectRectState::Finish(bool committed)
{
    if (!m_tracker)
        return;
    const bool rubberBand = (m_tracker->Style() & CNUBOTracker::kHatchedBorder) != 0;
    const bool moved = m_tracker->End(committed);
    if (rubberBand)
        FinishRubberBand(moved);
    else
        FinishMoveOrResize();
    // Reset comes last because both finishing methods still read the tracker's rectangle.
    m_tracker.reset();
}

void CSelectRectState::SelectClientRect(GlyphRect rect)
{
    // A band dragged up or left has swapped edges, so it is normalized before conversion and
    // clipping.
    rect = rect.Normalized();
    m_pCtrl->Layout().ClientRectToDots(rect);
    rect = rect.Intersected({0, 0, m_pGlyph->Width(), m_pGlyph->Height()});
    m_pGlyph->CopyArea(*m_pContent, rect);
    // A width of 3 dots becomes 6 in selection units.
    m_pCtrl->SetSelection(rect.Scaled(2));
}

void CSelectRectState::FinishRubberBand(bool moved)
{
    // A rubber band that was not dragged, or was cancelled, selects nothing.
    SelectClientRect(moved ? m_tracker->Rect() : GlyphRect{});
}

void CSelectRectState::FinishMoveOrResize()
{
    const GlyphRect n = m_tracker->Rect();
    const GlyphRect old = m_rcOld;
    // Unsigned subtraction stays right when the tick counter wraps: a press at 0xFFFFFFF0 and a
    // release at 0x10 give 32.
    const uint32_t elapsed = m_pCtrl->TickCount() - m_nPressTick;
    if (n.Width() != old.Width() || n.Height() != old.Height()) {
        // A handle was dragged: select the cells now covered; dots are never scaled.
        SelectClientRect(n);
        return;
    }
    const CanvasLayout &layout = m_pCtrl->Layout();
    const GlyphPoint from = layout.ClientToDot(old.left, old.top);
    GlyphPoint to = layout.ClientToDot(n.left, n.top);
    // Keep the moved dots next to the glyph, so that the selection can always be dragged back.
    const int w = m_pContent->Width();
    const int h = m_pContent->Height();
    // With content 4 dots wide and a glyph 24 wide, to.x stays within -4 to 24, where the block
    // just touches an edge.
    if (to.y + h < 0)
        to.y = -h;
    if (to.x + w < 0)
        to.x = -w;
    if (to.x > m_pGlyph->Width())
        to.x = m_pGlyph->Width();
    if (to.y > m_pGlyph->Height())
        to.y = m_pGlyph->Height();

    if (elapsed < m_pCtrl->DoubleClickTime() && n.TopLeft() == old.TopLeft()) {
        // A quick click on the selection drops it.
        m_pCtrl->SetSelection({});
        return;
    }
    // A slow click, or a drag shorter than one dot, makes no command and keeps the selection.
    if (to == from)
        return;
    m_pCtrl->ExecuteCommand(std::make_unique<CMoveCommand>(from, to, *m_pContent));
}

CanvasCursor CSelectRectState::OnSetCursor(int x, int y)
{
    if (m_tracker) {
        if (m_tracker->Style() & CNUBOTracker::kHatchedBorder)
            return CanvasCursor::None;
        return CNUBOTracker::CursorForHit(m_tracker->TrackingHit().value_or(CNUBOTracker::kHitNothing));
    }
    return MakeTracker().CursorAt({x, y});
}

std::optional<TrackerOutline> CSelectRectState::GetTrackerOutline() const
{
    if (!m_tracker || !m_tracker->IsTracking())
        return std::nullopt;
    return TrackerOutline{m_tracker->DragOutlineRect(),
                          (m_tracker->Style() & CNUBOTracker::kHatchedBorder) != 0};
}

} // namespace nubo
