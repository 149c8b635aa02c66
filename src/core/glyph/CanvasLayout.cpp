/*
 * Fits a grid of glyph cells into the client area and converts between client pixels and dots.
 * RecalcLayout sets the cell size and margins that the conversions use, so results obtained before
 * a new layout no longer match it.
 */
#include "CanvasLayout.h"

#include <algorithm>

namespace nubo {

namespace {

// One axis of ClientRectToDots: l and r are the edges less the margin, c the cell size.
void EdgesToDots(int32_t &near, int32_t &far, int c)
{
    const int64_t l = near;
    const int64_t r = far;
    // The far edge is the near cell plus the length rounded up to cells. With 10-pixel cells, 13
    // to 27 gives 1 and 1 + 23 / 10 = 3; dragged backwards, 27 to 13 gives 3 and 1. Equal edges
    // stay equal.
    if (l <= r) {
        near = int32_t(l / c);
        far = int32_t(l / c + (r + c - 1 - l) / c);
    } else {
        near = int32_t((l + c - 1) / c);
        far = int32_t((l + c - 1) / c - (l + c - 1 - r) / c);
    }
}

} // namespace

void CanvasLayout::RecalcLayout(int clientWidth, int clientHeight, int glyphWidth, int glyphHeight)
{
    const int availWidth = clientWidth - 2 * kCanvasMargin;
    const int availHeight = clientHeight - 2 * kCanvasMargin;
    // Steps up while the next size fits both ways; the first size is used even if the client area
    // is smaller.
    int i = 0;
    while (i < 4 && availWidth >= kCanvasSizes[i + 1] && availHeight >= kCanvasSizes[i + 1])
        ++i;
    m_nCanvasSize = kCanvasSizes[i];
    // A cell is at least one pixel, so conversions never divide by zero.
    m_nCellWidth = std::max(1, m_nCanvasSize / std::max(1, glyphWidth));
    m_nCellHeight = std::max(1, m_nCanvasSize / std::max(1, glyphHeight));
    m_nMarginX = kCanvasMargin;
    m_nMarginY = kCanvasMargin;
    m_rcGrid = {m_nMarginX, m_nMarginY, m_nMarginX + m_nCellWidth * std::max(0, glyphWidth),
                m_nMarginY + m_nCellHeight * std::max(0, glyphHeight)};
}

GlyphPoint CanvasLayout::ClientToDot(int x, int y) const
{
    // Division truncates toward zero, so a point up to one pixel less than a cell before the
    // margin still gives dot 0.
    return {int32_t((int64_t{x} - m_nMarginX) / m_nCellWidth),
            int32_t((int64_t{y} - m_nMarginY) / m_nCellHeight)};
}

void CanvasLayout::ClientRectToDots(GlyphRect &rect) const
{
    rect.left -= m_nMarginX;
    rect.right -= m_nMarginX;
    rect.top -= m_nMarginY;
    rect.bottom -= m_nMarginY;
    EdgesToDots(rect.left, rect.right, m_nCellWidth);
    EdgesToDots(rect.top, rect.bottom, m_nCellHeight);
}

void CanvasLayout::DotsToClient(GlyphRect &rect) const
{
    rect.left = rect.left * m_nCellWidth + m_nMarginX;
    rect.right = rect.right * m_nCellWidth + m_nMarginX;
    rect.top = rect.top * m_nCellHeight + m_nMarginY;
    rect.bottom = rect.bottom * m_nCellHeight + m_nMarginY;
}

} // namespace nubo
