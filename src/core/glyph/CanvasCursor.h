#pragma once

namespace nubo {

// The cursor a tool or the canvas wants over a point. The three tool cursors keep the numbers of
// their pictures (pencil, brush, eraser; each with its hot spot at the tip).
enum class CanvasCursor {
    None = 0, // not decided: the tool leaves the choice to the canvas
    Arrow = 1,
    Cross = 2,
    SizeAll = 3,  // over the selection: moves it
    SizeNWSE = 4, // top-left or bottom-right handle
    SizeNESW = 5, // top-right or bottom-left handle
    SizeWE = 6,   // left or right handle
    SizeNS = 7,   // top or bottom handle
    Pencil = 228,
    Brush = 229,
    Eraser = 230,
};

} // namespace nubo
