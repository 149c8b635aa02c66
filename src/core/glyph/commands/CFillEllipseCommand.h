#pragma once

#include "CDrawCommand.h"

namespace nubo {

// A filled ellipse inscribed between two corner dots.
class CFillEllipseCommand : public CDrawCommand {
public:
    CFillEllipseCommand(GlyphPoint from, GlyphPoint to) : m_ptFrom(from), m_ptTo(to) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
