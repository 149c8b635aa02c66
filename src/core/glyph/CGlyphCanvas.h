#pragma once

// Everything of the glyph edit canvas that is not painting: the edited glyph, the selection (in
// half-dot units) with its content glyph, the ten tools, the undo stack and the clipboard blocks.
// A window shows it: it passes the client size, mouse input in client pixels and cursor queries,
// paints DisplayGlyph() into GridRect() with the selection outline, and implements IGlyphCanvasHost.
//
// After every executed or undone command the change callback runs (synchronously; a window that
// wants the notification posted queues it itself).

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "CGlyph.h"
#include "CanvasCursor.h"
#include "CanvasLayout.h"
#include "GlyphRect.h"
#include "IGlyphCanvas.h"
#include "IGlyphCanvasHost.h"
#include "MonoBitmap.h"
#include "glyph/commands/CDrawCommand.h"
#include "glyph/tools/CDrawState.h"

namespace nubo {

constexpr int kToolCount = 10;
// Tool numbers: each picks one drawing state; the editor window maps its tool buttons onto them.
enum GlyphTool : int {
    kToolNone = 0,
    kToolPencil = 1,
    kToolBrush = 2,
    kToolLine = 3,
    kToolRect = 4,
    kToolFillRect = 5,
    kToolEllipse = 6,
    kToolFillEllipse = 7,
    kToolSelect = 8,
    kToolEraser = 9,
};

// The editor's private clipboard block: selection left, top, right, bottom in dots, the whole glyph's
// width and height (six 32-bit little-endian numbers) and its 288-byte store.
constexpr size_t kGlyphClipBlockSize = 312;

class CGlyphCanvas : public IGlyphCanvas {
public:
    explicit CGlyphCanvas(IGlyphCanvasHost &host);
    ~CGlyphCanvas() override;

    // Called after every executed or undone command.
    void SetChangeCallback(std::function<void()> callback) { m_onChange = std::move(callback); }

    // Lays the grid out for a client area of this size.
    void SetClientSize(int width, int height);
    // Starts editing a copy of glyph: new layout, no selection, empty history.
    void SetGlyph(const CGlyph &glyph);
    const CGlyph &Glyph() const { return m_glyph; }
    const CGlyph &Content() const { return m_content; }
    // The glyph to paint: the active tool's preview during a drag, else the edited glyph.
    const CGlyph &DisplayGlyph() const;

    // Switching away from the selection tool drops the selection.
    void SetTool(int tool);
    int Tool() const { return m_nTool; }

    bool HasSelection() const { return !m_rcSelection.IsEmpty(); }
    // The selection's outline in client pixels (empty for none), for painting.
    GlyphRect SelectionClientRect() const;
    // The outline the selection tool is dragging, if any.
    std::optional<TrackerOutline> TrackerOutlineShown() const;

    void Undo();
    bool CanUndo() const { return !m_undo.empty(); }
    void ClearUndo();

    void SelectAll();
    // Delete and cut make a command only when there is a selection.
    void DeleteSelection();
    void InvertSelection();
    void RotateSelectionRight();
    void RotateSelectionLeft();

    // Where a character drawn now goes, in dots: the selection on the glyph, else the whole glyph.
    GlyphRect CharacterArea() const;
    // Draws a character rendered at the shorter side of CharacterArea() into that area, replacing
    // the dots there, as one command.
    void DrawCharacter(const CGlyph &drawn);

    // The private clipboard block for the selection; none when nothing is selected.
    std::optional<std::vector<uint8_t>> CopySelectionBlock() const;
    // Pastes a private clipboard block at the top-left, scaled to this glyph's size when scale is
    // set (a shrunk set dot survives). False, and nothing changed, when the block is malformed.
    bool PasteGlyphBlock(std::span<const uint8_t> block, bool scale);
    // Pastes a bitmap converted from a colour image at the top-left: stretched over the whole glyph
    // when scale is set, else cut to the glyph's size. False for an empty bitmap.
    bool PasteBitmap(const MonoBitmap &bitmap, bool scale);

    // Mouse input in client pixels. Moves and the release reach the tool only while the canvas holds
    // the capture, which a tool takes on the press; the release gives it back. A press during a
    // gesture cancels that gesture first. The second press of a double click is not a press: a window
    // whose toolkit reports it as one must not pass it on.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    // The capture was lost or the gesture cancelled: the tool drops its gesture.
    void CancelMode();
    bool HasCapture() const { return m_bCapture; }
    // The cursor to show over a client point: the tool's, else a cross over the grid, else an arrow.
    CanvasCursor CursorAt(int x, int y) const;

    // IGlyphCanvas
    const CanvasLayout &Layout() const override { return m_layout; }
    void SetCapture() override { m_bCapture = true; }
    void ExecuteCommand(std::unique_ptr<CDrawCommand> command) override;
    void RepaintIfChanged(const CGlyph &shown, const CGlyph &preview) override;
    GlyphRect Selection() const override { return m_rcSelection; }
    void SetSelection(const GlyphRect &rect) override;
    uint32_t TickCount() const override { return m_host.TickCount(); }
    uint32_t DoubleClickTime() const override { return m_host.DoubleClickTime(); }

private:
    void Notify();
    void RecalcLayout();
    void PasteResult(const MonoBitmap &result, int w, int h);

    IGlyphCanvasHost &m_host;
    std::function<void()> m_onChange;
    int m_nTool = kToolNone;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    bool m_bCapture = false;
    CanvasLayout m_layout;
    CGlyph m_glyph;
    GlyphRect m_rcSelection;
    CGlyph m_content;
    std::vector<std::unique_ptr<CDrawCommand>> m_undo;
    std::array<std::unique_ptr<CDrawState>, kToolCount> m_states;
};

} // namespace nubo
