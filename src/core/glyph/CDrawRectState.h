#pragma once

#include <memory>

#include "CDrawCommand.h"
#include "CDrawState.h"

namespace nubo {

// The rectangle tool: an outline between the dots of the press and the release.
class CDrawRectState : public CDrawState {
public:
    using CDrawState::CDrawState;

    const CGlyph *GetDisplayGlyph() const override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnCancelMode() override;

protected:
    // The shape drawn into the preview, and the command made on release.
    virtual void DrawShape(CGlyph &glyph) const;
    virtual std::unique_ptr<CDrawCommand> MakeCommand() const;

    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
    CGlyph m_preview;
    bool m_bDragging = false;
};

} // namespace nubo
