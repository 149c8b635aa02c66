#pragma once

// The glyph editor's own pictures: the nine 16 × 15 toolbar images and the pencil, brush and eraser
// cursors, built into the program from resources/images/glyph.

#include <QCursor>
#include <QIcon>
#include <QPalette>

#include "GlyphToolTable.h"
#include "glyph/CanvasCursor.h"

namespace nubo {

// The toolbar image of a tool. The black lines of the outline pictures (line, rectangles, ellipses,
// selection) are drawn in the button text colour of palette, so that they stand out on a dark toolbar
// too; the coloured pictures (pencil, brush, eraser) keep their colours.
QIcon ToolIcon(const GlyphToolRow &tool, const QPalette &palette);

// The mouse cursor for a canvas cursor choice, drawn for a device pixel ratio. The tool cursors have
// their hot spot at the tip of the pencil, the brush and the eraser.
QCursor CanvasQCursor(CanvasCursor cursor, qreal ratio);

} // namespace nubo
