#pragma once

#include <memory>

#include "CDrawState.h"
#include "glyph/commands/CDrawCommand.h"

namespace nubo {

// A tool that drags a shape from the dot of the press to the dot of the release: the shape is previewed
// while the button is held and becomes one command on release. Subclasses say which shape.
class CDragShapeState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnCancelMode() override;

protected:
    // The shape drawn into the preview, and the command made on release.
    virtual void DrawShape(CGlyph &glyph) const = 0;
    virtual std::unique_ptr<CDrawCommand> MakeCommand() const = 0;

    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
    CGlyph m_preview;
    bool m_bDragging = false;
};

} // namespace nubo
