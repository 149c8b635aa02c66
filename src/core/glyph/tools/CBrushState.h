#pragma once

#include "CPenState.h"

namespace nubo {

// The brush: a two-dot-wide freehand stroke, growing right and down from the pointer.
class CBrushState : public CPenState {
public:
    using CPenState::CPenState;

    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    CanvasCursor OnSetCursor(int x, int y) override;
};

} // namespace nubo
