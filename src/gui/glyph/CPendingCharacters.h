#pragma once

// Characters drawn into the sizes that are not on the canvas (文字から作成 with every size). The
// canvas keeps the undo history of the size it shows only, so each such character waits here as the
// start of its size's history: when the size is next shown, the canvas gets the dots from before the
// first waiting character and draws the waiting characters again as its own commands, which the user
// can then undo one by one like any other drawing.

#include <array>
#include <optional>
#include <vector>

#include "glyph/CGlyph.h"

namespace nubo {

class CPendingCharacters {
public:
    struct History {
        CGlyph before;             // the dots before the first character
        std::vector<CGlyph> drawn; // the characters, each drawn over the whole glyph, in order
    };

    // Draws a rendered character over the whole of glyph (the standard size index), as the canvas
    // would, and keeps it as waiting for that size.
    void Draw(int index, CGlyph &glyph, const CGlyph &drawn);
    // The waiting history of a size that is about to be shown, and forgets it. None when nothing
    // waits, or when the size's dots (current) are no longer what the waiting characters left.
    std::optional<History> Take(int index, const CGlyph &current);
    void Clear();

private:
    struct Waiting {
        History history;
        CGlyph after; // the dots the characters left
    };
    std::array<std::optional<Waiting>, kGlyphSizeCount> m_sizes;
};

} // namespace nubo
