#pragma once

#include "CDrawCommand.h"

namespace nubo {

// A rectangle outline between two corner dots, both included.
class CDrawRectCommand : public CDrawCommand {
public:
    CDrawRectCommand(GlyphPoint from, GlyphPoint to) : m_ptFrom(from), m_ptTo(to) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
