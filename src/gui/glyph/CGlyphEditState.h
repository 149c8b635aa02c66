#pragma once

// What the glyph editor edits: the glyphs of the seven standard sizes (16 … 48) and the reading, beside
// the same as loaded or last saved. Whether something is unsaved is derived from the two, never marked
// by hand: a size is modified exactly while its dots differ from the saved ones (its undo history is
// dropped at every change of size, so it cannot tell), the reading while it differs from the saved one.

#include <array>
#include <optional>
#include <string>

#include "glyph/CGlyph.h"
#include "model/MemoryImage.h"

namespace nubo {

class CGlyphEditState {
public:
    CGlyphEditState();

    // Decodes each standard size from entry (a size it lacks starts blank), all of them saved.
    void Load(const MEMORYENTRY &entry);
    // The reading (code page 932 bytes) as loaded.
    void LoadReading(std::string cp932);
    // The reading the user gave.
    void SetReading(std::string cp932) { m_strReading = std::move(cp932); }
    const std::string &Reading() const { return m_strReading; }

    std::array<CGlyph, kGlyphSizeCount> &Glyphs() { return m_glyphs; }
    const std::array<CGlyph, kGlyphSizeCount> &Glyphs() const { return m_glyphs; }
    CGlyph &Glyph(int index) { return m_glyphs[size_t(index)]; }
    // Puts glyph in as the size index (0 … 6) and updates that size's modified mark.
    void Replace(int index, const CGlyph &glyph);
    // Updates the modified mark of the size index after its dots changed in place.
    void Compare(int index);

    bool IsModified() const;
    // What is there now is what was saved.
    void MarkSaved();
    // The entry built from the glyphs and the reading; false when it cannot be built.
    bool Build(MEMORYENTRY &entry) const;
    // The entry as it would be stored now, while something is unsaved; none otherwise.
    std::optional<MEMORYENTRY> UnsavedEntry() const;

private:
    std::array<CGlyph, kGlyphSizeCount> m_glyphs;
    std::array<CGlyph, kGlyphSizeCount> m_savedGlyphs;
    std::string m_strReading;
    std::string m_strSavedReading;
};

} // namespace nubo
