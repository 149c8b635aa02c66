#pragma once

// The glyph edit canvas: one glyph shown enlarged, one grid cell per dot, edited with the mouse by
// the active drawing tool. The editing itself (tools, selection, undo, clipboard blocks) is the core
// CGlyphCanvas; this widget paints it, feeds it mouse input and cursor queries, and moves its blocks
// through the system clipboard.
//
// Painting: the workspace colour everywhere, white cells, the trace picture's dots in a light colour,
// black set dots, a grey one-pixel grid line
// on every cell boundary (the right and bottom edges included), and the selection as a dotted
// outline with its resize handles inside. While the selection tool drags, its outline is shown too.
//
// After every executed or undone command the widget emits glyphChanged() at once, so the dialog can
// copy the edited glyph before anything else happens.

#include <QWidget>

#include <cstdint>
#include <optional>

#include "glyph/CGlyph.h"
#include "glyph/CGlyphCanvas.h"
#include "glyph/IGlyphCanvasHost.h"

class QMimeData;

namespace nubo {

// The clipboard type of the editor's own selection block (312 bytes: selection left, top, right,
// bottom in dots, the glyph's width and height, then its 288-byte dot store).
inline constexpr char kGlyphClipMime[] = "application/x-nubo-0x204";

class CGlyphEditCtrl : public QWidget, public IGlyphCanvasHost {
    Q_OBJECT
public:
    static constexpr int kControlId = 1027;

    explicit CGlyphEditCtrl(QWidget *parent = nullptr);
    ~CGlyphEditCtrl() override;

    // Starts editing a copy of glyph afresh: layout for its size, no selection, empty history.
    void SetGlyph(const CGlyph &glyph);
    // The edited glyph.
    const CGlyph &Glyph() const { return m_canvas.Glyph(); }
    // The glyph on screen: the active tool's preview during a drag, else the edited glyph.
    const CGlyph &DisplayGlyph() const { return m_canvas.DisplayGlyph(); }

    // Tool numbers 0 … 9; leaving the selection tool drops the selection.
    void SetTool(int tool);
    int Tool() const { return m_canvas.Tool(); }

    void Undo();
    bool CanUndo() const { return m_canvas.CanUndo(); }
    void ClearUndo() { m_canvas.ClearUndo(); }

    bool HasSelection() const { return m_canvas.HasSelection(); }
    // The selection in half-dot units (empty for none).
    GlyphRect Selection() const { return m_canvas.Selection(); }
    const CanvasLayout &Layout() const { return m_canvas.Layout(); }

    // Copy, cut and delete do nothing without a selection.
    void CopySelection();
    void CutSelection();
    void DeleteSelection();
    // Pastes the clipboard's image, else its glyph block, at the top-left corner as the new
    // selection; scaled to the glyph's size when scale is set. Anything else does nothing.
    void PasteClipboard(bool scale);
    // Whether the clipboard offers an image or a glyph block.
    static bool CanPaste();
    // The same decisions for given clipboard contents.
    static bool CanPaste(const QMimeData *mime);
    void PasteMimeData(const QMimeData *mime, bool scale);

    void SelectAll();
    void InvertSelection();
    void RotateSelectionRight();
    void RotateSelectionLeft();

    // Where a character drawn now goes, in dots: the selection on the glyph, else the whole glyph.
    GlyphRect CharacterArea() const { return m_canvas.CharacterArea(); }
    // Draws a character rendered at the shorter side of CharacterArea() into it, as one command.
    void DrawCharacter(const CGlyph &drawn) { m_canvas.DrawCharacter(drawn); }

    // A picture to trace by hand: its set dots are shown in a light colour behind the glyph's dots.
    // It is only shown, never part of the glyph or its history. None shows nothing.
    void SetTracePicture(std::optional<CGlyph> picture);
    const std::optional<CGlyph> &TracePicture() const { return m_trace; }

    // The pixel rectangle of dot (x, y) in the widget.
    QRect DotRect(int x, int y) const;

    // IGlyphCanvasHost
    void InvalidateCanvas() override;
    uint32_t TickCount() const override;
    uint32_t DoubleClickTime() const override;

signals:
    // The edited glyph changed (a command ran or was undone).
    void glyphChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PaintGrid(QPainter &painter) const;
    void PaintSelection(QPainter &painter) const;
    void PaintTrackerOutline(QPainter &painter) const;
    void UpdateCursor(const QPoint &pos);
    // Ends a gesture whose release will not come (capture lost, Escape).
    void CancelGesture();

    CGlyphCanvas m_canvas;
    std::optional<CGlyph> m_trace;
    uint32_t m_nEventTime = 0;
    CanvasCursor m_shownCursor = CanvasCursor::Arrow;
};

} // namespace nubo
