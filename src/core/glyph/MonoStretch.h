#pragma once

// Stretching one 1-bit bitmap area onto another, nearest neighbour, with the two modes the editor
// uses: plain copy (a destination dot takes the one source dot that maps onto it; dots that fall
// between are dropped when shrinking) and OR (a destination dot is set when any of the source dots
// that map onto it is set, so a shrunk set dot survives). Growing is the same in both modes.

#include "MonoBitmap.h"

namespace nubo {

enum class StretchMode {
    Copy, // eliminated rows and columns are dropped
    Or,   // eliminated rows and columns are combined with OR
};

// An area of a bitmap: top-left corner and size.
struct MonoArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Stretches the source area of src onto the destination area of dst. With invert set every copied
// dot is inverted (the platform's NOTSRCCOPY). Destination dots outside dst are skipped; a destination
// dot reads source dots outside src as clear. Areas with a side ≤ 0 draw nothing.
void StretchMono(const MonoBitmap &src, const MonoArea &from, MonoBitmap &dst, const MonoArea &to,
                 StretchMode mode, bool invert = false);

} // namespace nubo
