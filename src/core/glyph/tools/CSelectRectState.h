#pragma once

#include <cstdint>
#include <optional>

#include "CDrawState.h"
#include "glyph/CNUBOTracker.h"

namespace nubo {

// The selection tool. A press outside the selection starts a rubber band that selects the cells it
// covers; a press on the selection starts moving it (a drag makes a CMoveCommand; a quick click
// without movement deselects) and a press on a handle resizes it (re-selecting the cells covered;
// dots are never scaled). The content glyph is kept as the dots under the selection.
class CSelectRectState : public CDrawState {
public:
    CSelectRectState(IGlyphCanvas &canvas, CGlyph &glyph, CGlyph &content)
        : CDrawState(canvas, glyph), m_pContent(&content)
    {
    }

    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    CanvasCursor OnSetCursor(int x, int y) override;
    void OnCancelMode() override;
    std::optional<TrackerOutline> GetTrackerOutline() const override;

private:
    // The tracker around the current selection, in client pixels.
    CNUBOTracker MakeTracker() const;
    // Copies the dots of a client-pixel rectangle into the content and selects them.
    void SelectClientRect(GlyphRect rect);
    void FinishRubberBand(bool moved);
    void FinishMoveOrResize();
    void Finish(bool committed);

    CGlyph *m_pContent;
    std::optional<CNUBOTracker> m_tracker;
    GlyphRect m_rcOld;
    uint32_t m_nPressTick = 0;
};

} // namespace nubo
