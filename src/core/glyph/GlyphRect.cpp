/*
 * Derives new rectangles without changing the operands, and tests points against the exclusive
 * right and bottom edges.
 */
#include "GlyphRect.h"

#include <algorithm>

namespace nubo {

GlyphRect GlyphRect::Normalized() const
{
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

GlyphRect GlyphRect::Intersected(const GlyphRect &other) const
{
    const GlyphRect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                      std::min(bottom, other.bottom)};
    // Rectangles that lie apart give crossed edges, such as left 5 and right 3, which become the
    // zero rectangle.
    if (IsEmpty() || other.IsEmpty() || r.IsEmpty())
        return {};
    return r;
}

GlyphRect GlyphRect::Scaled(int32_t factor) const
{
    return {left * factor, top * factor, right * factor, bottom * factor};
}

bool GlyphRect::Contains(GlyphPoint p) const
{
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

GlyphRect SelectionToDots(const GlyphRect &s)
{
    // The size is halved on its own, so it does not depend on the position: left 1 and right 4
    // give 0 to 1, where HalveRect gives 0 to 2.
    const int32_t left = s.left / 2;
    const int32_t top = s.top / 2;
    return {left, top, left + (s.right - s.left) / 2, top + (s.bottom - s.top) / 2};
}

GlyphRect HalveRect(const GlyphRect &r)
{
    return {r.left / 2, r.top / 2, r.right / 2, r.bottom / 2};
}

} // namespace nubo
