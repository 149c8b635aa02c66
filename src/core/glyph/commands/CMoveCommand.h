#pragma once

#include "CDrawCommand.h"

namespace nubo {

// Moves the selected dots (a copy of them is kept) from one top-left dot to another. The selection
// before is the area at from, after it the area at to, both in half-dot units once Execute has run.
class CMoveCommand : public CDrawCommand {
public:
    CMoveCommand(GlyphPoint from, GlyphPoint to, const CGlyph &content);

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    CGlyph m_content;
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
