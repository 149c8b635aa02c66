#pragma once

#include <vector>

#include "CDrawCommand.h"

namespace nubo {

// A pencil (thickness 1) or brush (thickness 2) stroke through its points.
class CPolylineCommand : public CDrawCommand {
public:
    CPolylineCommand(std::vector<GlyphPoint> points, int thickness)
        : m_points(std::move(points)), m_nThickness(thickness)
    {
    }

    void Execute(CGlyph &glyph, CGlyph &content) override;

private:
    std::vector<GlyphPoint> m_points;
    int32_t m_nThickness;
};

} // namespace nubo
