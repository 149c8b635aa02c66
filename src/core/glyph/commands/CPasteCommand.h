#pragma once

#include "CDrawCommand.h"
#include "glyph/MonoBitmap.h"

namespace nubo {

// A paste: the bitmap (the glyph's size) already holds the complete result, so the command only
// replaces the glyph's dots with it. The selections before and after are given by the caller.
class CPasteCommand : public CDrawCommand {
public:
    CPasteCommand(const GlyphRect &before, const GlyphRect &after, const MonoBitmap &bitmap);

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    MonoBitmap m_bitmap;
};

} // namespace nubo
