#pragma once

// The grid geometry of the glyph edit canvas: fixed margins of 6 pixels, a cell of cell width × cell
// height pixels per dot, the grid anchored at the top-left margin. The cell size follows from the
// client size: the largest of the canvas sizes 200, 288, 480, 680, 768 that fits inside the client
// area less the margins on both axes (at least 200), divided by the glyph's width and height.

#include "GlyphPoint.h"
#include "GlyphRect.h"

namespace nubo {

inline constexpr int kCanvasSizes[5] = {200, 288, 480, 680, 768};
constexpr int kCanvasMargin = 6;

class CanvasLayout {
public:
    // The layout of a 48 × 48 glyph in the smallest canvas.
    CanvasLayout() { RecalcLayout(0, 0, 48, 48); }

    // Chooses the canvas size for a client area and the cell size for a glyph.
    void RecalcLayout(int clientWidth, int clientHeight, int glyphWidth, int glyphHeight);

    int MarginX() const { return m_nMarginX; }
    int MarginY() const { return m_nMarginY; }
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }
    // The canvas side chosen by the last layout (one of kCanvasSizes).
    int CanvasSize() const { return m_nCanvasSize; }
    // Client pixels covered by the cells.
    const GlyphRect &GridRect() const { return m_rcGrid; }

    // The dot under a client pixel; divisions truncate toward zero, so points outside the grid give
    // dots outside the glyph (a point 3 pixels left of the grid still gives x = 0).
    GlyphPoint ClientToDot(int x, int y) const;
    // Client pixels to dots, in place: the near edge is rounded toward zero and the far edge away
    // from it, so a rectangle covering part of a cell covers the whole cell. Inverted rectangles stay
    // inverted.
    void ClientRectToDots(GlyphRect &rect) const;
    // Dots to client pixels, in place.
    void DotsToClient(GlyphRect &rect) const;

private:
    int m_nMarginX = kCanvasMargin;
    int m_nMarginY = kCanvasMargin;
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
    int m_nCanvasSize = kCanvasSizes[0];
    GlyphRect m_rcGrid;
};

} // namespace nubo
