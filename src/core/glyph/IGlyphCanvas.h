#pragma once

// What a drawing tool needs from the canvas it draws on. CGlyphCanvas implements it; tests may feed
// tools through it directly.

#include <cstdint>
#include <memory>

#include "CanvasLayout.h"
#include "glyph/commands/CDrawCommand.h"

namespace nubo {

class IGlyphCanvas {
public:
    virtual ~IGlyphCanvas() = default;

    // Grid geometry and the pixel/dot conversions.
    virtual const CanvasLayout &Layout() const = 0;
    // Takes the mouse: from now on moves and the release reach the tool, until the release.
    virtual void SetCapture() = 0;
    // Runs the command on the edited and content glyphs, keeps it for undo, shows its selection.
    virtual void ExecuteCommand(std::unique_ptr<CDrawCommand> command) = 0;
    // Repaints the whole canvas when the two glyphs differ in the bytes of the edited glyph's rows.
    virtual void RepaintIfChanged(const CGlyph &shown, const CGlyph &preview) = 0;
    // The selection in half-dot units, normalised; empty for none.
    virtual GlyphRect Selection() const = 0;
    // Stores the selection normalised and repaints.
    virtual void SetSelection(const GlyphRect &rect) = 0;
    // A millisecond clock, and the longest interval between the clicks of a double click.
    virtual uint32_t TickCount() const = 0;
    virtual uint32_t DoubleClickTime() const = 0;
};

} // namespace nubo
