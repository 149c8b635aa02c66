/*
 * Tracks a rectangle in client pixels while the user moves it, resizes it or pulls out a rubber
 * band. A press is classified by HitTest and starts a tracking record holding the part hit, the
 * press point and the original rectangle. Each Track call then rebuilds the rectangle from that
 * record and snaps it to the cell grid through the layout, and End either keeps the result or
 * restores the original. The tracker stores a pointer to the layout, which must outlive it.
 */
#include "CNUBOTracker.h"

#include <algorithm>

namespace nubo {

std::array<GlyphRect, 8> CNUBOTracker::HandleRects() const
{
    std::array<GlyphRect, 8> handles{};
    const GlyphRect r = m_rect.Normalized();
    const int hs = kHandleSize;
    // Handles that do not fit stay default rectangles, so the array index still equals the Hit
    // value. With 6-pixel handles, a 20 by 12 rectangle gets its corners and its top and bottom
    // handles, but no left or right ones, which need a height of 18.
    if (r.Width() >= 2 * hs && r.Height() >= 2 * hs) {
        handles[kHitTopLeft] = {r.left, r.top, r.left + hs, r.top + hs};
        handles[kHitTopRight] = {r.right - hs, r.top, r.right, r.top + hs};
        handles[kHitBottomRight] = {r.right - hs, r.bottom - hs, r.right, r.bottom};
        handles[kHitBottomLeft] = {r.left, r.bottom - hs, r.left + hs, r.bottom};
    }
    // Centres a handle on the side: for a left edge at 0 and a width of 20, cx is 0 + 10 - 3 = 7,
    // so it covers 7 to 13, between the corners ending at 6 and starting at 14.
    const int cx = r.left + r.Width() / 2 - hs / 2;
    const int cy = r.top + r.Height() / 2 - hs / 2;
    if (r.Width() >= 3 * hs && r.Height() >= 2 * hs) {
        handles[kHitTop] = {cx, r.top, cx + hs, r.top + hs};
        handles[kHitBottom] = {cx, r.bottom - hs, cx + hs, r.bottom};
    }
    if (r.Height() >= 3 * hs && r.Width() >= 2 * hs) {
        handles[kHitRight] = {r.right - hs, cy, r.right, cy + hs};
        handles[kHitLeft] = {r.left, cy, r.left + hs, cy + hs};
    }
    return handles;
}

CNUBOTracker::Hit CNUBOTracker::HitTest(GlyphPoint p) const
{
    const GlyphRect r = m_rect.Normalized();
    if (r.IsEmpty())
        return kHitNothing;
    const std::array<GlyphRect, 8> handles = HandleRects();
    // Handles lie inside the rectangle, so they are tested before the middle, which would
    // otherwise claim their points.
    for (size_t i = 0; i < handles.size(); ++i) {
        if (handles[i].Contains(p))
            return Hit(i);
    }
    return r.Contains(p) ? kHitMiddle : kHitNothing;
}

CanvasCursor CNUBOTracker::CursorForHit(Hit hit)
{
    switch (hit) {
    case kHitTopLeft:
    case kHitBottomRight:
        return CanvasCursor::SizeNWSE;
    case kHitTopRight:
    case kHitBottomLeft:
        return CanvasCursor::SizeNESW;
    case kHitTop:
    case kHitBottom:
        return CanvasCursor::SizeNS;
    case kHitLeft:
    case kHitRight:
        return CanvasCursor::SizeWE;
    case kHitMiddle:
        return CanvasCursor::SizeAll;
    case kHitNothing:
        break;
    }
    return CanvasCursor::None;
}

CanvasCursor CNUBOTracker::CursorAt(GlyphPoint p) const
{
    return CursorForHit(HitTest(p));
}

void CNUBOTracker::BeginTrack(Hit hit, GlyphPoint p, bool allowInvert)
{
    if (hit == kHitNothing)
        return;
    // The rectangle is saved as it stands at the press, both as the base for every later Track and
    // as the value a cancel restores.
    m_tracking = Tracking{hit, p, m_rect, allowInvert};
}

void CNUBOTracker::BeginRubberBand(GlyphPoint p, bool allowInvert)
{
    m_ptRubberStart = p;
    // The band starts empty and is then tracked as a resize of its bottom-right corner, so Track
    // needs no separate case for it.
    m_rect = {p.x, p.y, p.x, p.y};
    m_tracking = Tracking{kHitBottomRight, p, m_rect, allowInvert};
}

std::optional<CNUBOTracker::Hit> CNUBOTracker::TrackingHit() const
{
    if (!m_tracking)
        return std::nullopt;
    return m_tracking->hit;
}

void CNUBOTracker::Track(GlyphPoint p)
{
    if (!m_tracking)
        return;
    const Tracking &t = *m_tracking;
    const int dx = p.x - t.start.x;
    const int dy = p.y - t.start.y;
    // Working from the saved rectangle and the total distance since the press keeps snapping
    // errors from adding up over many small moves.
    GlyphRect r = t.saved;
    const Hit hit = t.hit;
    const bool moveLeft = hit == kHitTopLeft || hit == kHitBottomLeft || hit == kHitLeft;
    const bool moveRight = hit == kHitTopRight || hit == kHitBottomRight || hit == kHitRight;
    const bool moveTop = hit == kHitTopLeft || hit == kHitTopRight || hit == kHitTop;
    const bool moveBottom = hit == kHitBottomLeft || hit == kHitBottomRight || hit == kHitBottom;
    if (hit == kHitMiddle) {
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    } else {
        if (moveLeft)
            r.left += dx;
        if (moveRight)
            r.right += dx;
        if (moveTop)
            r.top += dy;
        if (moveBottom)
            r.bottom += dy;
        if (!t.allowInvert) {
            // The dragged edge stops at the opposite one.
            if (moveLeft)
                r.left = std::min(r.left, r.right);
            if (moveRight)
                r.right = std::max(r.right, r.left);
            if (moveTop)
                r.top = std::min(r.top, r.bottom);
            if (moveBottom)
                r.bottom = std::max(r.bottom, r.top);
        }
    }
    AdjustRect(hit, r);
    // The comparison is made after snapping, so a drag too short to change any cell does not count
    // as a move. Once set, the flag stays set even if the rectangle returns to its start.
    if (r != m_rect) {
        m_rect = r;
        m_tracking->moved = true;
    }
}

bool CNUBOTracker::End(bool committed)
{
    if (!m_tracking)
        return false;
    // Copied out because the record is gone after the reset, yet its saved rectangle and moved
    // flag are still needed.
    const Tracking t = *m_tracking;
    m_tracking.reset();
    if (!committed) {
        m_rect = t.saved;
        return false;
    }
    return t.moved;
}

GlyphRect CNUBOTracker::DragOutlineRect() const
{
    if (m_nStyle & kHatchedBorder)
        return m_rect;
    return {m_rect.left - kBorderWidth, m_rect.top - kBorderWidth, m_rect.right, m_rect.bottom};
}

void CNUBOTracker::AdjustRect(Hit hit, GlyphRect &rect) const
{
    const CanvasLayout &layout = *m_pLayout;
    // A move is exempt, so a selection can be dragged past the left and top margins.
    if (hit != kHitMiddle) {
        rect.left = std::max(rect.left, layout.MarginX());
        rect.right = std::max(rect.right, layout.MarginX());
        rect.top = std::max(rect.top, layout.MarginY());
        rect.bottom = std::max(rect.bottom, layout.MarginY());
    }
    // Converting to dots and back is what snaps the edges to cell boundaries.
    layout.ClientRectToDots(rect);
    layout.DotsToClient(rect);

    if (!(m_nStyle & kHatchedBorder) || rect.IsEmpty() || rect.Contains(m_ptRubberStart))
        return;
    // Keep the rubber band over the cell where it started.
    const int cw = layout.CellWidth();
    const int ch = layout.CellHeight();
    const GlyphPoint s = m_ptRubberStart;
    int shiftX = 0;
    int shiftY = 0;
    // The distance is rounded up to whole cells: with 10-pixel cells, a start at 25 and a left
    // edge at 30, (5 + 9) / 10 = 1 cell to the left. The right edge is exclusive, so a start
    // exactly on it must still shift by one cell, which is why cw is added there without
    // subtracting 1.
    if (s.x < rect.left)
        shiftX = -cw * ((rect.left - s.x + cw - 1) / cw);
    else if (s.x >= rect.right)
        shiftX = cw * ((s.x + cw - rect.right) / cw);
    if (s.y < rect.top)
        shiftY = -ch * ((rect.top - s.y + ch - 1) / ch);
    else if (s.y >= rect.bottom)
        shiftY = ch * ((s.y + ch - rect.bottom) / ch);
    // Both edges of an axis shift together, so the band keeps its size and stays on the grid.
    rect = {rect.left + shiftX, rect.top + shiftY, rect.right + shiftX, rect.bottom + shiftY};
}

} // namespace nubo
