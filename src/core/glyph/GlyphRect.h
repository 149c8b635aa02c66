#pragma once

// A rectangle with the right and bottom edges exclusive: (left, top, right, bottom) covers the
// columns left … right − 1 and the rows top … bottom − 1. A rectangle whose right is not greater
// than its left, or whose bottom is not greater than its top, is empty.
//
// The editor keeps its selection in half-dot units (every coordinate doubled); HalfDotsToDots turns
// such a selection back into dots, halving with truncation toward zero.

#include <cstdint>

#include "GlyphPoint.h"

namespace nubo {

struct GlyphRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    GlyphPoint TopLeft() const { return {left, top}; }

    // The same rectangle with left ≤ right and top ≤ bottom.
    GlyphRect Normalized() const;
    // The common part of two rectangles; (0, 0, 0, 0) when they do not overlap or either is empty.
    GlyphRect Intersected(const GlyphRect &other) const;
    // Every coordinate multiplied by factor.
    GlyphRect Scaled(int32_t factor) const;
    // True when the point lies inside (right and bottom exclusive).
    bool Contains(GlyphPoint p) const;

    friend bool operator==(const GlyphRect &, const GlyphRect &) = default;
};

// The dot rectangle of a half-dot selection s: (s.left/2, s.top/2, s.left/2 + (s.right − s.left)/2,
// s.top/2 + (s.bottom − s.top)/2), the form the selection tool and the canvas use.
GlyphRect SelectionToDots(const GlyphRect &s);
// The plain halving (left/2, top/2, right/2, bottom/2) that the invert and rotate commands use.
GlyphRect HalveRect(const GlyphRect &r);

} // namespace nubo
