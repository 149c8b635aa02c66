/*
 * Draws freehand strokes two dots thick; preview and command must use the same thickness, or the
 * stroke would change on release.
 */
#include "CBrushState.h"

#include "glyph/commands/CPolylineCommand.h"

namespace nubo {

void CBrushState::DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const
{
    glyph.DrawPolyline(points, 2);
}

std::unique_ptr<CDrawCommand> CBrushState::MakeCommand(std::vector<GlyphPoint> points) const
{
    return std::make_unique<CPolylineCommand>(std::move(points), 2);
}

} // namespace nubo
