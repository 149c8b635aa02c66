#pragma once

#include "CDragShapeState.h"

namespace nubo {

// The line tool: a one-dot line from the press to the release.
class CLineState : public CDragShapeState {
public:
    using CDragShapeState::CDragShapeState;

protected:
    void DrawShape(CGlyph &glyph) const override;
    std::unique_ptr<CDrawCommand> MakeCommand() const override;
};

} // namespace nubo
