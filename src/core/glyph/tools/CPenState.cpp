/*
 * Draws the stroke and builds its command with the same width argument 1, so the two must change
 * together.
 */
#include "CPenState.h"

#include "glyph/commands/CPolylineCommand.h"

namespace nubo {

void CPenState::DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const
{
    glyph.DrawPolyline(points, 1);
}

std::unique_ptr<CDrawCommand> CPenState::MakeCommand(std::vector<GlyphPoint> points) const
{
    return std::make_unique<CPolylineCommand>(std::move(points), 1);
}

} // namespace nubo
