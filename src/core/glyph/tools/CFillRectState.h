#pragma once

#include "CDrawRectState.h"

namespace nubo {

// The filled rectangle tool.
class CFillRectState : public CDrawRectState {
public:
    using CDrawRectState::CDrawRectState;

protected:
    void DrawShape(CGlyph &glyph) const override;
    std::unique_ptr<CDrawCommand> MakeCommand() const override;
};

} // namespace nubo
