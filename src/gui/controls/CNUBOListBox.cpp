#include "CNUBOListBox.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace nubo {

namespace {

// Draws one line: window or highlight background, the text at the top left in window text, highlight
// text or grey, and the focus rectangle on the caret line while the list has the focus.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(CNUBOListBox *list) : QStyledItemDelegate(list), m_pList(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QPalette &pal = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        const QColor background = selected ? pal.color(QPalette::Active, QPalette::Highlight)
                                           : pal.color(QPalette::Active, QPalette::Base);
        painter->fillRect(option.rect, background);
        if (index.isValid()) {
            const bool normal = (index.data(CNUBOListBox::kItemDataRole).toInt() & 1) != 0;
            QColor text = pal.color(QPalette::Disabled, QPalette::Text);
            if (normal)
                text = selected ? pal.color(QPalette::Active, QPalette::HighlightedText)
                                : pal.color(QPalette::Active, QPalette::Text);
            painter->setPen(text);
            painter->setFont(option.font);
            painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              index.data(Qt::DisplayRole).toString());
        }
        if ((option.state & QStyle::State_HasFocus) && m_pList->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = background;
            m_pList->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_pList);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(qMax(1, m_pList->HorizontalExtent()), m_pList->LineHeight());
    }

private:
    CNUBOListBox *m_pList;
};

} // namespace

CNUBOListBox::CNUBOListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new LineDelegate(this));
}

void CNUBOListBox::SetActive(bool active)
{
    // Only leaving the active pane drops the selection. Coming back to the list (after a menu, a
    // question or a click into the address box) keeps the lines the command is about to act on.
    if (!active)
        clearSelection();
    if (active == m_bActive)
        return;
    m_bActive = active;
    update();
}

void CNUBOListBox::AddLine(const QString &text, int itemData)
{
    auto *item = new QListWidgetItem(text);
    item->setData(kItemDataRole, itemData);
    addItem(item);
}

int CNUBOListBox::ItemData(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(kItemDataRole).toInt() : 0;
}

void CNUBOListBox::SetHorizontalExtent(int width)
{
    m_nExtent = width;
    doItemsLayout();
}

int CNUBOListBox::LineHeight() const
{
    return fontMetrics().height();
}

int CNUBOListBox::CaretIndex() const
{
    return currentRow();
}

int CNUBOListBox::TopIndex() const
{
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void CNUBOListBox::SetTopIndex(int row)
{
    if (row < 0 || row >= count())
        return;
    scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
}

void CNUBOListBox::SetCaretIndex(int row)
{
    if (row < 0 || row >= count())
        return;
    setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

QList<int> CNUBOListBox::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CNUBOListBox::startDrag(Qt::DropActions)
{
    emit dragStartRequested();
}

void CNUBOListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    emit focusEntered();
}

bool CNUBOListBox::event(QEvent *event)
{
    const bool handled = QListWidget::event(event);
    if (event->type() == QEvent::Paint && m_bActive) {
        // Red bands over the frame: the left and right ones span the full height, the top and bottom
        // ones the full width.
        QPainter painter(this);
        const QColor red(255, 0, 0);
        const int w = width(), h = height();
        painter.fillRect(0, 0, kEdgeWidth, h, red);
        painter.fillRect(w - kEdgeWidth, 0, kEdgeWidth, h, red);
        painter.fillRect(0, 0, w, kEdgeWidth, red);
        painter.fillRect(0, h - kEdgeWidth, w, kEdgeWidth, red);
    }
    return handled;
}

} // namespace nubo
