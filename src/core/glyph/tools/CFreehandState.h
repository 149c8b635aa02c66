#pragma once

#include <memory>
#include <span>
#include <vector>

#include "CDrawState.h"
#include "glyph/commands/CDrawCommand.h"

namespace nubo {

// A tool that draws a freehand stroke through every dot the mouse passes while the button is held: the
// stroke is previewed during the drag and becomes one command on release. Subclasses say what the
// stroke does to the dots, which command records it, and which cursor the tool shows.
class CFreehandState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    CanvasCursor OnSetCursor(int x, int y) override;
    void OnCancelMode() override;

protected:
    // The stroke through the points, drawn into the preview.
    virtual void DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const = 0;
    // The command that applies the finished stroke.
    virtual std::unique_ptr<CDrawCommand> MakeCommand(std::vector<GlyphPoint> points) const = 0;
    // The cursor over the grid.
    virtual CanvasCursor StrokeCursor() const = 0;

private:
    // Redraws the preview from the edited glyph and repaints if it changed.
    void ShowStroke(std::span<const GlyphPoint> points);

    CGlyph m_preview;
    std::vector<GlyphPoint> m_points;
    bool m_bDragging = false;
};

} // namespace nubo
