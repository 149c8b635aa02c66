/*
 * Replaces just the drawing and the command of the base tool; all other behaviour is inherited.
 */
#pragma once

#include "CDrawEllipseState.h"

namespace nubo {

// The filled ellipse tool.
class CFillEllipseState : public CDrawEllipseState {
public:
    using CDrawEllipseState::CDrawEllipseState;

protected:
    void DrawShape(CGlyph &glyph) const override;
    std::unique_ptr<CDrawCommand> MakeCommand() const override;
};

} // namespace nubo
