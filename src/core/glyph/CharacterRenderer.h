#pragma once

// Draws one character of an installed font as glyph dots.
//
// The font's em square is fitted to the square box of the glyph: one em is the box's side. The em
// square sits centred over the character's advance across, its top on the font's ascender line, so
// the characters of one font share a baseline (for Japanese fonts the ascender and descender lines
// bound the em square, which puts the ideographs in the middle of the box). The outline is drawn
// without hinting and without the font's embedded bitmaps; a dot is set where at least half of its
// cell is covered. Bold on a font without a bold face thickens the outline by a 24th of the box.

#include <memory>
#include <string>

#include "CharacterFont.h"

namespace nubo {

class CGlyph;

// One character as the user sees it: a code point, and the variation selector that picks one of its
// glyph forms (0 for none, which means the font's usual form).
struct CharacterCode {
    char32_t base = 0;
    char32_t variant = 0;
};

enum class CharacterRenderResult {
    Ok,
    NoFont,      // the font file could not be opened
    NoCharacter, // the font has no glyph for the character
    BadSize,     // the box is not 1 … 48 dots
};

class CharacterRenderer {
public:
    // Opens the font; IsOpen() says whether that worked.
    explicit CharacterRenderer(const CharacterFont &font);
    ~CharacterRenderer();
    CharacterRenderer(const CharacterRenderer &) = delete;
    CharacterRenderer &operator=(const CharacterRenderer &) = delete;

    bool IsOpen() const;
    const CharacterFont &Font() const { return m_font; }

    // Sets glyph to size × size with the character's dots. A character with a variation selector is
    // drawn in that form only; a font without that form has no glyph for it. Anything but Ok leaves
    // glyph unchanged.
    CharacterRenderResult Render(CharacterCode character, int size, CGlyph &glyph) const;

private:
    struct Face;

    CharacterFont m_font;
    std::unique_ptr<Face> m_face;
};

} // namespace nubo
