#pragma once

// Draws one item of the size list: the window colour, the glyph at one pixel per dot (set dots
// black) centred near the top, its size text centred at the bottom, and for the selected item a red
// frame two pixels wide.

#include <QStyledItemDelegate>

namespace nubo {

class CGlyphListBox;

class CGlyphListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CGlyphListDelegate(CGlyphListBox *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    CGlyphListBox *m_pList;
};

} // namespace nubo
