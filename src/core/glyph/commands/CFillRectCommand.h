#pragma once

#include "CDrawCommand.h"

namespace nubo {

// A filled rectangle between two corner dots, both included.
class CFillRectCommand : public CDrawCommand {
public:
    CFillRectCommand(GlyphPoint from, GlyphPoint to) : m_ptFrom(from), m_ptTo(to) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    GlyphPoint m_ptFrom;
    GlyphPoint m_ptTo;
};

} // namespace nubo
