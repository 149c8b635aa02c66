#pragma once

// The selection's rectangle tracker, in client pixels: hit-testing of the rectangle and its eight
// resize handles (drawn inside the rectangle), the cursor for each, and the tracking of a move, a
// resize or a rubber band. Tracking is fed event by event: Begin… on the press, Track on every move,
// End on the release or on a cancel.
//
// While tracking, every new rectangle goes through AdjustRect: for a resize or a rubber band the
// edges are kept inside the canvas margins; the rectangle is snapped to the cell grid (near edges to
// a cell boundary toward zero, far edges away from it); and a rubber band that no longer contains its
// starting point is shifted by whole cells until it does.

#include <array>
#include <optional>

#include "CanvasCursor.h"
#include "CanvasLayout.h"
#include "GlyphRect.h"

namespace nubo {

class CNUBOTracker {
public:
    enum Style : unsigned {
        kSolidLine = 1,
        kDottedLine = 2,
        kHatchedBorder = 4, // the rubber band
        kResizeInside = 8,  // handles drawn inside the rectangle
    };

    enum Hit : int {
        kHitNothing = -1,
        kHitTopLeft = 0,
        kHitTopRight = 1,
        kHitBottomRight = 2,
        kHitBottomLeft = 3,
        kHitTop = 4,
        kHitRight = 5,
        kHitBottom = 6,
        kHitLeft = 7,
        kHitMiddle = 8,
    };

    static constexpr int kHandleSize = 6;
    // Width of the outline's border, by which a solid outline's left and top edges are drawn out.
    static constexpr int kBorderWidth = 1;

    CNUBOTracker(const CanvasLayout &layout, const GlyphRect &rect, unsigned style)
        : m_pLayout(&layout), m_rect(rect), m_nStyle(style)
    {
    }

    const GlyphRect &Rect() const { return m_rect; }
    unsigned Style() const { return m_nStyle; }
    void SetStyle(unsigned style) { m_nStyle = style; }
    void SetRect(const GlyphRect &rect) { m_rect = rect; }

    // Which part of the rectangle lies under a point; an empty rectangle is never hit.
    Hit HitTest(GlyphPoint p) const;
    // The handles shown for the rectangle, in hit order (an empty rectangle where a handle is hidden:
    // side handles need a side of three handle sizes, corner handles one of two).
    std::array<GlyphRect, 8> HandleRects() const;
    // The cursor over a point: a move cursor over the rectangle, a resize cursor over a handle,
    // None elsewhere.
    CanvasCursor CursorAt(GlyphPoint p) const;
    static CanvasCursor CursorForHit(Hit hit);

    // Starts moving (kHitMiddle) or resizing (a handle) from point p.
    void BeginTrack(Hit hit, GlyphPoint p, bool allowInvert);
    // Starts a rubber band at p: the rectangle becomes (p, p) and its bottom-right corner follows.
    void BeginRubberBand(GlyphPoint p, bool allowInvert);
    bool IsTracking() const { return m_tracking.has_value(); }
    // The part being dragged while tracking.
    std::optional<Hit> TrackingHit() const;
    // The pointer moved to p.
    void Track(GlyphPoint p);
    // Ends tracking. Committed: the rectangle stays as tracked, and the answer is whether it moved.
    // Cancelled: the rectangle goes back to where it was, and the answer is false.
    bool End(bool committed);

    // The outline to draw while dragging: a solid outline is drawn with its left and top edges moved
    // out by one border width, so that it leaves the first row and column of cells visible.
    GlyphRect DragOutlineRect() const;

    // The adjustment run on every tracked rectangle (see above).
    void AdjustRect(Hit hit, GlyphRect &rect) const;

private:
    struct Tracking {
        Hit hit;
        GlyphPoint start;
        GlyphRect saved;
        bool allowInvert;
        bool moved = false;
    };

    const CanvasLayout *m_pLayout;
    GlyphRect m_rect;
    unsigned m_nStyle;
    GlyphPoint m_ptRubberStart; // the rubber band's starting point
    std::optional<Tracking> m_tracking;
};

} // namespace nubo
