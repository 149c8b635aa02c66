#pragma once

// Small helpers shared by the glyph tests: glyphs drawn as rows of '#' (set) and '.' (clear), and
// a canvas host that counts repaints and lets a test set the clock.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "glyph/CGlyph.h"
#include "glyph/IGlyphCanvasHost.h"

namespace nubo::test {

inline std::vector<std::string> Rows(const CGlyph &glyph)
{
    std::vector<std::string> rows;
    for (int y = 0; y < glyph.Height(); ++y) {
        std::string row;
        for (int x = 0; x < glyph.Width(); ++x)
            row += glyph.GetDot(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline CGlyph FromRows(const std::vector<std::string> &rows)
{
    CGlyph glyph;
    glyph.SetSize(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()));
    glyph.Clear();
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#')
                glyph.SetDot(int(x), int(y));
        }
    }
    return glyph;
}

inline CGlyph Blank(int width, int height)
{
    CGlyph glyph;
    glyph.SetSize(width, height);
    glyph.Clear();
    return glyph;
}

// The set dots, row by row.
inline std::vector<std::pair<int, int>> Dots(const CGlyph &glyph)
{
    std::vector<std::pair<int, int>> dots;
    for (int y = 0; y < glyph.Height(); ++y) {
        for (int x = 0; x < glyph.Width(); ++x) {
            if (glyph.GetDot(x, y))
                dots.emplace_back(x, y);
        }
    }
    std::sort(dots.begin(), dots.end());
    return dots;
}

// A glyph with a fixed pseudo-random pattern, different for each seed.
inline CGlyph Pattern(int width, int height, uint32_t seed)
{
    CGlyph glyph = Blank(width, height);
    uint32_t s = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s = s * 1103515245u + 12345u;
            if ((s >> 16) & 1)
                glyph.SetDot(x, y);
        }
    }
    return glyph;
}

class FakeHost : public IGlyphCanvasHost {
public:
    void InvalidateCanvas() override { ++invalidations; }
    uint32_t TickCount() const override { return tick; }
    uint32_t DoubleClickTime() const override { return 500; }

    int invalidations = 0;
    uint32_t tick = 1000;
};

} // namespace nubo::test
