/*
 * Holds the tools in one constant table and hands out views into it, so spans and row pointers
 * stay valid for the whole program and nobody frees them. Rows with empty braces have a null
 * picture name, which sends the cursor lookup on to the standard shapes.
 */
#include "GlyphToolTable.h"

#include <algorithm>

namespace nubo {

namespace {

// The cursor hot spots are the tips drawn by resources/images/glyph/make-glyph-images.py.
// clang-format off
constexpr GlyphToolRow kToolRows[] = {
    {ID_GLYPH_TOOL_PENCIL,       kToolPencil,      "pencil",       CanvasCursor::Pencil, {"pencil", 1, 30}},
    {ID_GLYPH_TOOL_BRUSH,        kToolBrush,       "brush",        CanvasCursor::Brush,  {"brush", 1, 30}},
    {ID_GLYPH_TOOL_LINE,         kToolLine,        "line",         CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_RECT,         kToolRect,        "rect",         CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_FILL_RECT,    kToolFillRect,    "fill-rect",    CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_ELLIPSE,      kToolEllipse,     "ellipse",      CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_FILL_ELLIPSE, kToolFillEllipse, "fill-ellipse", CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_SELECT,       kToolSelect,      "select",       CanvasCursor::Cross,  {}},
    {ID_GLYPH_TOOL_ERASER,       kToolEraser,      "eraser",       CanvasCursor::Eraser, {"eraser", 2, 26}},
};
// clang-format on

} // namespace

std::span<const GlyphToolRow> GlyphToolRows()
{
    return kToolRows;
}

const GlyphToolRow *FindToolById(int id)
{
    // A linear search by command id: 1015 stops at the line tool's row, while 1022 runs through to
    // the end and becomes null below.
    const auto *row = std::find_if(std::begin(kToolRows), std::end(kToolRows),
                                   [id](const GlyphToolRow &r) { return r.id == id; });
    return row == std::end(kToolRows) ? nullptr : row;
}

} // namespace nubo
