#pragma once

// A drawing tool: the canvas hands its mouse input to the active tool, in client pixels. A tool
// shows a live preview while the button is held and turns the gesture into one command on release.
//
// The canvas calls OnLButtonDown on every press, OnMouseMove and OnLButtonUp only while it holds the
// mouse capture (a press handler takes it), and OnCancelMode when the capture is lost or the gesture
// is cancelled (Escape); no release follows then. OnSetCursor is asked on every cursor query.
//
// The base tool (number 0, active before a tool is chosen) does nothing.

#include <optional>

#include "glyph/CGlyph.h"
#include "glyph/CanvasCursor.h"
#include "glyph/GlyphRect.h"

namespace nubo {

class IGlyphCanvas;

// The outline that a tool's tracker drags, in client pixels, for the canvas to draw.
struct TrackerOutline {
    GlyphRect rect;
    bool rubberBand = false; // a hatched rubber band rather than a solid outline

    friend bool operator==(const TrackerOutline &, const TrackerOutline &) = default;
};

class CDrawState {
public:
    CDrawState(IGlyphCanvas &canvas, CGlyph &glyph) : m_pCtrl(&canvas), m_pGlyph(&glyph) {}
    CDrawState(const CDrawState &) = delete;
    CDrawState &operator=(const CDrawState &) = delete;
    virtual ~CDrawState() = default;

    // The glyph the canvas paints: the edited glyph, or the tool's preview during a drag.
    virtual const CGlyph *GetDisplayGlyph() const { return m_pGlyph; }
    virtual void OnLButtonDown(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual void OnMouseMove(int x, int y);
    // The cursor over client point (x, y); None leaves the choice to the canvas.
    virtual CanvasCursor OnSetCursor(int x, int y);
    // The gesture ends without a release: no command is made and the preview is dropped.
    virtual void OnCancelMode();
    // The outline a tracker is dragging, if any.
    virtual std::optional<TrackerOutline> GetTrackerOutline() const { return std::nullopt; }

protected:
    // The dot under a client point.
    GlyphPoint DotAt(int x, int y) const;
    // The given cursor when the point lies on the grid, None elsewhere.
    CanvasCursor CursorOverGrid(int x, int y, CanvasCursor cursor) const;

    IGlyphCanvas *m_pCtrl;
    CGlyph *m_pGlyph;
};

} // namespace nubo
