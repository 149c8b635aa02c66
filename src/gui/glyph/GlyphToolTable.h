#pragma once

// The glyph editor's drawing tools, one row each: the command id of the tool's toolbar button (which
// also keys its tip and prompt texts in the string table), the canvas tool it selects, its toolbar
// picture and the cursor it shows over the grid, with the picture of that cursor when the tool has one
// of its own. The rows are in toolbar order.

#include <span>

#include "glyph/CGlyphCanvas.h"
#include "glyph/CanvasCursor.h"

namespace nubo {

// Command ids of the tool buttons.
enum GlyphToolId : int {
    ID_GLYPH_TOOL_PENCIL = 1013,
    ID_GLYPH_TOOL_BRUSH = 1014,
    ID_GLYPH_TOOL_LINE = 1015,
    ID_GLYPH_TOOL_RECT = 1016,
    ID_GLYPH_TOOL_FILL_RECT = 1017,
    ID_GLYPH_TOOL_ELLIPSE = 1018,
    ID_GLYPH_TOOL_FILL_ELLIPSE = 1019,
    ID_GLYPH_TOOL_SELECT = 1020,
    ID_GLYPH_TOOL_ERASER = 1021,
};

// A cursor picture in the glyph resources (cursor-NAME.png) and its hot spot; no name for the standard
// cross.
struct CursorPicture {
    const char *name = nullptr;
    int hotX = 0;
    int hotY = 0;
};

struct GlyphToolRow {
    int id;
    GlyphTool tool;
    const char *icon; // the toolbar picture in the glyph resources: tool-NAME.png
    CanvasCursor cursor;
    CursorPicture cursorPicture;
};

std::span<const GlyphToolRow> GlyphToolRows();

// The row of a tool button's command id; null when no tool has it.
const GlyphToolRow *FindToolById(int id);

} // namespace nubo
