#pragma once

#include <vector>

#include "CDrawCommand.h"

namespace nubo {

// An eraser stroke: clears a one-dot path through its points.
class CEraserCommand : public CDrawCommand {
public:
    explicit CEraserCommand(std::vector<GlyphPoint> points) : m_points(std::move(points)) {}

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    std::vector<GlyphPoint> m_points;
};

} // namespace nubo
