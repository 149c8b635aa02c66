#pragma once

#include "CDragShapeState.h"

namespace nubo {

// The rectangle tool: an outline between the dots of the press and the release.
class CDrawRectState : public CDragShapeState {
public:
    using CDragShapeState::CDragShapeState;

protected:
    void DrawShape(CGlyph &glyph) const override;
    std::unique_ptr<CDrawCommand> MakeCommand() const override;
};

} // namespace nubo
