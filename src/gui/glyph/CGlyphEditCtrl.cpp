#include "CGlyphEditCtrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <span>

#include "GlyphImages.h"
#include "app/CCommandTable.h"
#include "app/StringIds.h"
#include "app/TableText.h"
#include "glyph/CNUBOTracker.h"
#include "glyph/MonoBitmap.h"

namespace nubo {

namespace {

QRect ToQRect(const GlyphRect &r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The workspace colour around the cells and the grey of the grid lines.
QColor WorkspaceColour(const QPalette &palette)
{
    return palette.color(QPalette::Active, QPalette::Dark);
}

QColor GridColour(const QPalette &palette)
{
    return palette.color(QPalette::Disabled, QPalette::WindowText);
}

// The trace picture's dots: light enough that the set dots and the grid stand out over them.
const QColor kTraceColour(200, 218, 240);

// A picture from the clipboard as a 1-bit bitmap: white pixels, and fully transparent ones (which
// show the white paper behind them), become clear dots; every other pixel a set dot. False when the
// picture is empty or its rows cannot be allocated.
bool ImageToMono(const QImage &picture, MonoBitmap &out)
{
    if (picture.isNull())
        return false;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || !out.Create(image.width(), image.height()))
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const bool paper = qAlpha(px) == 0 || (px & 0x00FFFFFFu) == 0x00FFFFFFu;
            out.SetDot(x, y, !paper);
        }
    }
    return true;
}

} // namespace

CGlyphEditCtrl::CGlyphEditCtrl(QWidget *parent) : QWidget(parent), m_canvas(*this)
{
    CCommandTable::SetId(this, kControlId);
    setAccessibleName(TableText(IDS_GLYPH_DRAWING_AREA));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_canvas.SetChangeCallback([this]() { emit glyphChanged(); });
    m_canvas.SetClientSize(width(), height());
}

CGlyphEditCtrl::~CGlyphEditCtrl()
{
    m_canvas.SetChangeCallback({});
}

void CGlyphEditCtrl::SetGlyph(const CGlyph &glyph)
{
    m_canvas.SetGlyph(glyph);
    update();
}

void CGlyphEditCtrl::SetTracePicture(std::optional<CGlyph> picture)
{
    m_trace = std::move(picture);
    update();
}

void CGlyphEditCtrl::SetTool(int tool)
{
    m_canvas.SetTool(tool);
    UpdateCursor(mapFromGlobal(QCursor::pos()));
    update();
}

void CGlyphEditCtrl::Undo()
{
    m_canvas.Undo();
}

void CGlyphEditCtrl::CopySelection()
{
    const auto block = m_canvas.CopySelectionBlock();
    if (!block)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kGlyphClipMime),
                  QByteArray(reinterpret_cast<const char *>(block->data()), qsizetype(block->size())));
    clipboard->setMimeData(mime);
}

void CGlyphEditCtrl::CutSelection()
{
    if (!HasSelection())
        return;
    CopySelection();
    DeleteSelection();
}

void CGlyphEditCtrl::DeleteSelection()
{
    m_canvas.DeleteSelection();
}

bool CGlyphEditCtrl::CanPaste()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && CanPaste(clipboard->mimeData());
}

bool CGlyphEditCtrl::CanPaste(const QMimeData *mime)
{
    return mime && (mime->hasImage() || mime->hasFormat(QLatin1String(kGlyphClipMime)));
}

void CGlyphEditCtrl::PasteClipboard(bool scale)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard)
        PasteMimeData(clipboard->mimeData(), scale);
}

void CGlyphEditCtrl::PasteMimeData(const QMimeData *mime, bool scale)
{
    if (!mime)
        return;
    if (mime->hasImage()) {
        MonoBitmap bitmap;
        if (ImageToMono(qvariant_cast<QImage>(mime->imageData()), bitmap))
            m_canvas.PasteBitmap(bitmap, scale);
        return;
    }
    if (!mime->hasFormat(QLatin1String(kGlyphClipMime)))
        return;
    // Only a block of exactly the editor's size is taken; the canvas also refuses sizes beyond
    // 48 × 48 and selections that do not lie in the block's glyph.
    const QByteArray bytes = mime->data(QLatin1String(kGlyphClipMime));
    if (size_t(bytes.size()) != kGlyphClipBlockSize)
        return;
    const std::span<const uint8_t> block(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                         size_t(bytes.size()));
    m_canvas.PasteGlyphBlock(block, scale);
}

void CGlyphEditCtrl::SelectAll()
{
    m_canvas.SelectAll();
}

void CGlyphEditCtrl::InvertSelection()
{
    m_canvas.InvertSelection();
}

void CGlyphEditCtrl::RotateSelectionRight()
{
    m_canvas.RotateSelectionRight();
}

void CGlyphEditCtrl::RotateSelectionLeft()
{
    m_canvas.RotateSelectionLeft();
}

QRect CGlyphEditCtrl::DotRect(int x, int y) const
{
    const CanvasLayout &layout = m_canvas.Layout();
    const GlyphRect &grid = layout.GridRect();
    return QRect(grid.left + x * layout.CellWidth(), grid.top + y * layout.CellHeight(), layout.CellWidth(),
                 layout.CellHeight());
}

void CGlyphEditCtrl::InvalidateCanvas()
{
    update();
}

uint32_t CGlyphEditCtrl::TickCount() const
{
    // The time of the mouse event being handled: the press and the release of one click are
    // measured on the same clock.
    return m_nEventTime;
}

uint32_t CGlyphEditCtrl::DoubleClickTime() const
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    return hints ? uint32_t(std::max(0, hints->mouseDoubleClickInterval())) : 500u;
}

void CGlyphEditCtrl::paintEvent(QPaintEvent *)
{
    // The widget's backing store is the back buffer: everything is drawn there and shown at once.
    QPainter painter(this);
    painter.fillRect(rect(), WorkspaceColour(palette()));
    const CanvasLayout &layout = m_canvas.Layout();
    painter.fillRect(ToQRect(layout.GridRect()), Qt::white);

    const CGlyph &shown = m_canvas.DisplayGlyph();
    const CGlyph &edited = m_canvas.Glyph();
    for (int y = 0; y < edited.Height(); ++y) {
        for (int x = 0; x < edited.Width(); ++x) {
            if (shown.GetDot(x, y))
                painter.fillRect(DotRect(x, y), Qt::black);
            else if (m_trace && m_trace->GetDot(x, y))
                painter.fillRect(DotRect(x, y), kTraceColour);
        }
    }
    PaintGrid(painter);
    PaintSelection(painter);
    PaintTrackerOutline(painter);
}

void CGlyphEditCtrl::PaintGrid(QPainter &painter) const
{
    const CanvasLayout &layout = m_canvas.Layout();
    const GlyphRect &g = layout.GridRect();
    if (layout.CellWidth() < 2 || layout.CellHeight() < 2)
        return;
    const QColor grey = GridColour(palette());
    // One-pixel lines on every cell boundary; like the platform's line drawing, each line leaves
    // out its end point.
    for (int x = g.left; x <= g.right; x += layout.CellWidth())
        painter.fillRect(QRect(x, g.top, 1, g.Height()), grey);
    for (int y = g.top; y <= g.bottom; y += layout.CellHeight())
        painter.fillRect(QRect(g.left, y, g.Width(), 1), grey);
}

void CGlyphEditCtrl::PaintSelection(QPainter &painter) const
{
    const GlyphRect r = m_canvas.SelectionClientRect();
    if (r.IsEmpty())
        return;
    // A dotted outline on the selection's edge cells, black over white so it shows on set and clear
    // dots alike, and the eight resize handles inside it.
    const QRect outline(r.left, r.top, r.Width() - 1, r.Height() - 1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline);

    const CNUBOTracker tracker(m_canvas.Layout(), r, CNUBOTracker::kDottedLine | CNUBOTracker::kResizeInside);
    for (const GlyphRect &h : tracker.HandleRects()) {
        if (h.IsEmpty())
            continue;
        painter.fillRect(ToQRect(h), Qt::black);
    }
}

void CGlyphEditCtrl::PaintTrackerOutline(QPainter &painter) const
{
    const auto outline = m_canvas.TrackerOutlineShown();
    if (!outline || outline->rect.IsEmpty())
        return;
    const GlyphRect r = outline->rect.Normalized();
    const QRect box(r.left, r.top, r.Width() - 1, r.Height() - 1);
    painter.setBrush(Qt::NoBrush);
    if (outline->rubberBand) {
        // The rubber band: a two-pixel hatched border.
        painter.setPen(QPen(QBrush(QColor(0, 0, 0), Qt::Dense4Pattern), 2));
        painter.drawRect(box.adjusted(1, 1, 0, 0));
    } else {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(box);
        painter.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
        painter.drawRect(box);
    }
}

void CGlyphEditCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas.SetClientSize(width(), height());
}

void CGlyphEditCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_nEventTime = uint32_t(event->timestamp());
    const QPoint p = event->position().toPoint();
    m_canvas.OnLButtonDown(p.x(), p.y());
    UpdateCursor(p);
    event->accept();
}

void CGlyphEditCtrl::mouseMoveEvent(QMouseEvent *event)
{
    m_nEventTime = uint32_t(event->timestamp());
    const QPoint p = event->position().toPoint();
    m_canvas.OnMouseMove(p.x(), p.y());
    UpdateCursor(p);
    event->accept();
}

void CGlyphEditCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_nEventTime = uint32_t(event->timestamp());
    const QPoint p = event->position().toPoint();
    m_canvas.OnLButtonUp(p.x(), p.y());
    UpdateCursor(p);
    event->accept();
}

void CGlyphEditCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click reaches no tool.
    event->accept();
}

void CGlyphEditCtrl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_canvas.HasCapture()) {
        CancelGesture();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CGlyphEditCtrl::changeEvent(QEvent *event)
{
    // Another window took the mouse: the gesture in progress gets no release.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        CancelGesture();
    QWidget::changeEvent(event);
}

void CGlyphEditCtrl::CancelGesture()
{
    if (!m_canvas.HasCapture())
        return;
    m_canvas.CancelMode();
    update();
}

void CGlyphEditCtrl::UpdateCursor(const QPoint &pos)
{
    CanvasCursor wanted = m_canvas.CursorAt(pos.x(), pos.y());
    if (wanted == CanvasCursor::None)
        wanted = CanvasCursor::Arrow;
    if (wanted == m_shownCursor)
        return;
    m_shownCursor = wanted;
    if (wanted == CanvasCursor::Arrow)
        unsetCursor();
    else
        setCursor(CanvasQCursor(wanted, devicePixelRatio()));
}

} // namespace nubo
