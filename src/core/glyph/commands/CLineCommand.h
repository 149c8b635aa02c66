#pragma once

#include "CDrawCommand.h"

namespace nubo {

// A one-dot line from one point to another.
class CLineCommand : public CDrawCommand {
public:
    CLineCommand(GlyphPoint from, GlyphPoint to) : m_ptFrom(from), m_ptTo(to) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
