/*
 * Paints a size item straight from the glyph's dots, taking glyph, font, palette and current row
 * from the list at each call. The ground is filled first, then come the dots and the size text,
 * and the frame goes last so that it lies on top. A row without a glyph gets only the ground and,
 * if current, the frame.
 */
#include "CGlyphListDelegate.h"

#include <QPainter>

#include "CGlyphListBox.h"

namespace nubo {

CGlyphListDelegate::CGlyphListDelegate(CGlyphListBox *list) : QStyledItemDelegate(list), m_pList(list) {}

QSize CGlyphListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(m_pList->ItemWidth(), m_pList->ItemHeight());
}

void CGlyphListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect r = option.rect;
    const QPalette &pal = m_pList->palette();
    // The pen and font change below, so the painter's state is saved here and restored at the end
    // for whatever is painted next.
    painter->save();
    painter->fillRect(r, pal.color(QPalette::Active, QPalette::Base));

    // Ink in the text colour on the list's ground, so that the glyphs stand out in dark themes too.
    const QColor ink = pal.color(QPalette::Active, QPalette::Text);
    const CGlyph *glyph = m_pList->GlyphAt(index.row());
    if (glyph) {
        const int w = glyph->Width();
        const int h = glyph->Height();
        const int left = r.left() + (r.width() - w) / 2;
        // The tallest glyph starts 2 pixels below the item's top; one 10 dots shorter starts 5
        // pixels lower, centred in the same band.
        const int top = r.top() + (kMaxGlyphDots - h) / 2 + 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (glyph->GetDot(x, y))
                    painter->fillRect(QRect(left + x, top + y, 1, 1), ink);
            }
        }
        painter->setPen(ink);
        painter->setFont(m_pList->font());
        painter->drawText(r.adjusted(2, 2, -2, -2), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                          QStringLiteral("%1x%2").arg(w).arg(h));
    }

    // The list has selection switched off, so the current row, not the option's selected state,
    // decides the frame.
    if (m_pList->currentRow() == index.row()) {
        // A red frame two pixels wide from (left + 1, top + 1) to the item's right and bottom edges.
        const QColor red(255, 0, 0);
        const QRect frame(r.left() + 1, r.top() + 1, r.width() - 1, r.height() - 1);
        painter->fillRect(QRect(frame.left(), frame.top(), frame.width(), 2), red);
        // QRect's bottom() is the last row inside: an item 70 high at 0 gives a frame from 1 to
        // 69, and this strip covers rows 68 and 69.
        painter->fillRect(QRect(frame.left(), frame.bottom() - 1, frame.width(), 2), red);
        painter->fillRect(QRect(frame.left(), frame.top(), 2, frame.height()), red);
        painter->fillRect(QRect(frame.right() - 1, frame.top(), 2, frame.height()), red);
    }
    painter->restore();
}

} // namespace nubo
