#pragma once

// Drawing the glyphs of one character at several sizes, with the program's message when it cannot
// be done. The editor's "from a character" command and nubo-tool both come through here.

#include <optional>
#include <span>
#include <string>

#include "CGlyph.h"

namespace nubo {

struct CharacterChoice {
    std::string text;   // UTF-8; must be exactly one character
    std::string family; // empty: the form font
    bool bold = false;
};

// Renders the character of choice into glyphs[i] for every standard size i in sizeMask (bit i for
// kGlyphSizes[i]); the other glyphs are not touched. On failure, the program's message and no glyph
// changed.
std::optional<std::string> RenderCharacterGlyphs(const CharacterChoice &choice, int sizeMask,
                                                 std::span<CGlyph, kGlyphSizeCount> glyphs);

// Renders the character of choice as one side × side glyph (side 1 … 48), for a box that is not a
// standard size. On failure, the program's message and glyph unchanged.
std::optional<std::string> RenderCharacterSquare(const CharacterChoice &choice, int side, CGlyph &glyph);

} // namespace nubo
