/*
 * Holds the working glyphs and reading next to their saved counterparts and derives the unsaved
 * state by comparing them. Load() and MarkSaved() make both sides equal; Replace() and Compare()
 * refresh one size's mark.
 */
#include "CGlyphEditState.h"

#include <algorithm>

namespace nubo {

CGlyphEditState::CGlyphEditState()
{
    for (int i = 0; i < kGlyphSizeCount; ++i)
        m_glyphs[size_t(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
    m_savedGlyphs = m_glyphs;
}

void CGlyphEditState::Load(const MEMORYENTRY &entry)
{
    // Clearing before decoding keeps the previous entry's dots out of a size the new entry lacks.
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        CGlyph &glyph = m_glyphs[size_t(i)];
        glyph.SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyph.Clear();
        glyph.SetModified(false);
        if (entry.bPresent)
            glyph.LoadStoredBlock(entry.Payload(), kGlyphSizes[i], kGlyphSizes[i]);
    }
    m_savedGlyphs = m_glyphs;
    // The reading is not taken from entry: the current one simply counts as saved.
    m_strSavedReading = m_strReading;
}

void CGlyphEditState::LoadReading(std::string cp932)
{
    m_strReading = std::move(cp932);
    m_strSavedReading = m_strReading;
}

void CGlyphEditState::Replace(int index, const CGlyph &glyph)
{
    m_glyphs[size_t(index)] = glyph;
    Compare(index);
}

// Drawing a dot and erasing it again makes the size unmodified.
void CGlyphEditState::Compare(int index)
{
    CGlyph &glyph = m_glyphs[size_t(index)];
    glyph.SetModified(!glyph.SameDots(m_savedGlyphs[size_t(index)]));
}

bool CGlyphEditState::IsModified() const
{
    const bool anyGlyph =
        std::any_of(m_glyphs.begin(), m_glyphs.end(), [](const CGlyph &g) { return g.IsModified(); });
    return anyGlyph || m_strReading != m_strSavedReading;
}

void CGlyphEditState::MarkSaved()
{
    // Marks are cleared before the copy, so the saved glyphs carry none either.
    for (CGlyph &glyph : m_glyphs)
        glyph.SetModified(false);
    m_savedGlyphs = m_glyphs;
    m_strSavedReading = m_strReading;
}

bool CGlyphEditState::Build(MEMORYENTRY &entry) const
{
    return BuildGlyphEntry(entry, m_glyphs, m_strReading);
}

std::optional<MEMORYENTRY> CGlyphEditState::UnsavedEntry() const
{
    // Build() runs only if something is modified.
    MEMORYENTRY entry;
    if (!IsModified() || !Build(entry))
        return std::nullopt;
    return entry;
}

} // namespace nubo
