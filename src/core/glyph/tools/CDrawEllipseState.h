#pragma once

#include "CDragShapeState.h"

namespace nubo {

// The ellipse tool: an outline inscribed between the dots of the press and the release.
class CDrawEllipseState : public CDragShapeState {
public:
    using CDragShapeState::CDragShapeState;

protected:
    void DrawShape(CGlyph &glyph) const override;
    std::unique_ptr<CDrawCommand> MakeCommand() const override;
};

} // namespace nubo
