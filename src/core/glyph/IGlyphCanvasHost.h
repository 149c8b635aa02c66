#pragma once

// The few things the canvas logic needs from the window that shows it.

#include <cstdint>

namespace nubo {

class IGlyphCanvasHost {
public:
    virtual ~IGlyphCanvasHost() = default;

    // Repaint the whole canvas (background included) soon.
    virtual void InvalidateCanvas() = 0;
    // A monotonic millisecond clock.
    virtual uint32_t TickCount() const = 0;
    // The longest interval, in milliseconds, between the two clicks of a double click.
    virtual uint32_t DoubleClickTime() const = 0;
};

} // namespace nubo
