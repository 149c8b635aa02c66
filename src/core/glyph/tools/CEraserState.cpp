/*
 * Erases a polyline straight in the given glyph, and hands a finished list of points to a command
 * by move.
 */
#include "CEraserState.h"

#include "glyph/commands/CEraserCommand.h"

namespace nubo {

void CEraserState::DrawStroke(CGlyph &glyph, std::span<const GlyphPoint> points) const
{
    glyph.ErasePolyline(points);
}

std::unique_ptr<CDrawCommand> CEraserState::MakeCommand(std::vector<GlyphPoint> points) const
{
    return std::make_unique<CEraserCommand>(std::move(points));
}

} // namespace nubo
