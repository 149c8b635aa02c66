#include "CStaticPreview.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include "glyph/MonoStretch.h"

namespace nubo {

CStaticPreview::CStaticPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, dragging the slider moves the content only when it is released.
    horizontalScrollBar()->setTracking(false);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    ClearPreview();
}

int CStaticPreview::GetLineHeight() const
{
    return fontMetrics().height();
}

int CStaticPreview::TextLineHeight() const
{
    // The height of a line of text such as "あいうえお": the font's character cell height.
    return fontMetrics().height();
}

int CStaticPreview::SetGlyphImages(const MonoBitmap *first, const MonoBitmap *second)
{
    m_bitmap = MonoBitmap();
    const bool hasFirst = first && !first->IsEmpty();
    const bool hasSecond = second && !second->IsEmpty();
    if (!hasFirst && !hasSecond)
        return 0;
    if (!m_bitmap.Create(kPictureWidth, kPictureHeight))
        return 0;
    if (hasFirst)
        StretchMono(*first, {0, 0, first->Width(), first->Height()}, m_bitmap, {0, 64, 32, 32},
                    StretchMode::Copy);
    if (hasSecond)
        StretchMono(*second, {0, 0, second->Width(), second->Height()}, m_bitmap, {48, 0, 96, 96},
                    StretchMode::Copy);
    return kPictureWidth;
}

int CStaticPreview::SetContent(const QStringList &lines, const MonoBitmap *first, const MonoBitmap *second)
{
    int width = SetGlyphImages(first, second);
    m_lines = lines;
    // Screen readers read the text as the preview's description, as they read a list's rows.
    setAccessibleDescription(m_lines.join(u'\n'));
    const QFontMetrics fm(font());
    // The width starts from the picture, or 0 without one, and grows to the widest line.
    for (const QString &line : m_lines)
        width = qMax(width, fm.horizontalAdvance(line));
    viewport()->update();
    return width;
}

void CStaticPreview::SetPreview(const QStringList &lines, const MonoBitmap *first, const MonoBitmap *second)
{
    const int w = SetContent(lines, first, second);
    const int c = fontMetrics().horizontalAdvance(QChar(0x3000)); // the full-width blank
    // The extra blank and 2 pixels leave a margin after the end: a width of 144 with a 12-pixel
    // blank gives an extent of 158.
    SetScrollRange(w + c + 2);
}

void CStaticPreview::ClearPreview()
{
    m_lines.clear();
    setAccessibleDescription(QString());
    m_bitmap = MonoBitmap();
    SetScrollRange(2);
    viewport()->update();
}

void CStaticPreview::SetScrollRange(int extent)
{
    // The content can scroll until its end reaches the right edge; a bar that cannot scroll is
    // shown disabled rather than hidden.
    m_nExtent = extent;
    m_nPage = width();
    QScrollBar *bar = horizontalScrollBar();
    // An extent of 158 in a widget 100 wide gives a maximum of 58; at a width of 158 or more it is
    // 0 and the bar is disabled.
    const int maximum = qMax(0, m_nExtent - m_nPage);
    bar->setRange(0, maximum);
    bar->setPageStep(qMax(1, m_nPage));
    bar->setSingleStep(qMax(1, fontMetrics().averageCharWidth()));
    bar->setValue(0);
    bar->setEnabled(maximum > 0);
}

int CStaticPreview::ScrollPosition() const
{
    return horizontalScrollBar()->value();
}

void CStaticPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Saved beforehand because SetScrollRange returns the bar to 0. Putting it back clamps it:
    // position 58 becomes 38 if the new maximum is 38.
    const int position = ScrollPosition();
    SetScrollRange(m_nExtent);
    horizontalScrollBar()->setValue(position);
}

void CStaticPreview::scrollContentsBy(int, int)
{
    // The whole viewport is redrawn because the frame must stay put while the content moves.
    viewport()->update();
}

void CStaticPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette &pal = palette();
    const QRect client = viewport()->rect();
    const int x = ScrollPosition();
    const int lineHeight = TextLineHeight();

    painter.fillRect(client, pal.color(QPalette::Button));
    painter.save();
    painter.setClipRect(client.adjusted(1, 1, -1, -1));
    painter.translate(-x, 0);
    painter.setFont(font());
    painter.setPen(pal.color(QPalette::ButtonText));
    const QFontMetrics fm(font());
    for (int i = 0; i < m_lines.size(); ++i)
        painter.drawText(QPoint(1, i * lineHeight + fm.ascent()), m_lines[i]);

    if (!m_bitmap.IsEmpty()) {
        // Ink in the text colour on the face colour, as the lines above it: black on grey in a light
        // theme, light on dark in a dark one.
        QImage picture(m_bitmap.Width(), m_bitmap.Height(), QImage::Format_RGB32);
        picture.fill(pal.color(QPalette::Button));
        const QRgb ink = pal.color(QPalette::ButtonText).rgb();
        for (int py = 0; py < m_bitmap.Height(); ++py) {
            for (int px = 0; px < m_bitmap.Width(); ++px) {
                if (m_bitmap.GetDot(px, py))
                    picture.setPixel(px, py, ink);
            }
        }
        painter.drawImage(QPoint(1, 1 + lineHeight), picture);
    }
    painter.restore();

    // A sunken frame that stays fixed in the window while the content scrolls.
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(client.topLeft(), client.topRight());
    painter.drawLine(client.topLeft(), client.bottomLeft());
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(client.bottomLeft(), client.bottomRight());
    painter.drawLine(client.topRight(), client.bottomRight());
}

} // namespace nubo
