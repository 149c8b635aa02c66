#pragma once

#include <cstdint>

namespace nubo {

// A point in dots or in client pixels, as the caller says.
struct GlyphPoint {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const GlyphPoint &, const GlyphPoint &) = default;
};

} // namespace nubo
