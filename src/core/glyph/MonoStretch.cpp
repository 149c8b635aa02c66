#include "MonoStretch.h"

#include <algorithm>
#include <cstdint>

namespace nubo {

namespace {

// The source positions [first, last) that map onto destination position d of count positions, for
// a source of size positions: one sample at floor(d × size / count), or in OR mode every position
// that falls onto d when shrinking.
struct Span {
    int64_t first;
    int64_t last;
};

Span SourceSpan(int64_t d, int64_t count, int64_t size, StretchMode mode)
{
    const int64_t first = d * size / count;
    const int64_t end = (d + 1) * size / count;
    if (mode == StretchMode::Or && end > first)
        return {first, end};
    return {first, first + 1};
}

} // namespace

void StretchMono(const MonoBitmap &src, const MonoArea &from, MonoBitmap &dst, const MonoArea &to,
                 StretchMode mode, bool invert)
{
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0)
        return;
    const MonoBitmap source = src; // src may be dst
    for (int64_t dy = 0; dy < to.height; ++dy) {
        const int64_t ty = int64_t{to.y} + dy;
        if (ty < 0 || ty >= dst.Height())
            continue;
        const Span rows = SourceSpan(dy, to.height, from.height, mode);
        for (int64_t dx = 0; dx < to.width; ++dx) {
            const int64_t tx = int64_t{to.x} + dx;
            if (tx < 0 || tx >= dst.Width())
                continue;
            const Span cols = SourceSpan(dx, to.width, from.width, mode);
            bool set = false;
            for (int64_t sy = rows.first; sy < rows.last && !set; ++sy) {
                for (int64_t sx = cols.first; sx < cols.last && !set; ++sx) {
                    const int64_t px = from.x + sx;
                    const int64_t py = from.y + sy;
                    if (px >= 0 && py >= 0 && px < source.Width() && py < source.Height())
                        set = source.GetDot(int(px), int(py));
                }
            }
            dst.SetDot(int(tx), int(ty), set != invert);
        }
    }
}

} // namespace nubo
