#pragma once

#include "CDrawCommand.h"

namespace nubo {

// An ellipse outline inscribed between two corner dots.
class CDrawEllipseCommand : public CDrawCommand {
public:
    CDrawEllipseCommand(GlyphPoint from, GlyphPoint to) : m_ptFrom(from), m_ptTo(to) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
