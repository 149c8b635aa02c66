#pragma once

// One undoable change to the edited glyph. Execute first snapshots the edited glyph and the content
// glyph (the dots under the selection), then applies the change; Undo copies the snapshots back.
// Each command also carries the selection to show after it has run (RectAfter) and after it has been
// undone (RectBefore), in half-dot units; an empty rectangle means no selection.

#include "glyph/CGlyph.h"
#include "glyph/GlyphRect.h"

namespace nubo {

class CDrawCommand {
public:
    CDrawCommand() = default;
    CDrawCommand(const CDrawCommand &) = delete;
    CDrawCommand &operator=(const CDrawCommand &) = delete;
    virtual ~CDrawCommand() = default;

    // The base version takes the two snapshots; every command calls it before changing anything.
    virtual void Execute(CGlyph &glyph, CGlyph &content);
    // Restores both glyphs from the snapshots.
    virtual void Undo(CGlyph &glyph, CGlyph &content);

    const GlyphRect &RectBefore() const { return m_rectBefore; }
    const GlyphRect &RectAfter() const { return m_rectAfter; }

protected:
    CGlyph m_glyphBefore;
    CGlyph m_contentBefore;
    GlyphRect m_rectBefore;
    GlyphRect m_rectAfter;
};

} // namespace nubo
