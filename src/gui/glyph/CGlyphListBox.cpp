/*
 * Lists glyph sizes in order of area while remembering which glyph of the shared array each row
 * stands for. AddGlyph finds the row by comparing areas and stores the glyph's number in the item;
 * the lookups go back from row to number to glyph. The array is only pointed to, so it must be set
 * before glyphs are added and must outlive its use here.
 */
#include "CGlyphListBox.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

#include "CGlyphListDelegate.h"
#include "app/CCommandTable.h"
#include "app/StringIds.h"
#include "app/TableText.h"

namespace nubo {

namespace {

constexpr int kIndexRole = Qt::UserRole + 1;

int Area(const CGlyph &glyph)
{
    return glyph.Width() * glyph.Height();
}

} // namespace

CGlyphListBox::CGlyphListBox(QWidget *parent) : QListWidget(parent)
{
    CCommandTable::SetId(this, kControlId);
    setAccessibleName(TableText(IDS_GLYPH_SIZE_LIST));
    setItemDelegate(new CGlyphListDelegate(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling per item makes the scroll bar's value a row number, which TopIndex and SetTopIndex
    // rely on; the bar works though it is hidden.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setFocusPolicy(Qt::NoFocus);
    // The editor alone chooses the size: the list takes no clicks or keys.
    setEnabled(false);
}

void CGlyphListBox::AddGlyph(int index)
{
    if (!m_pGlyphs || index < 0 || index >= kGlyphSizeCount)
        return;
    const CGlyph &glyph = (*m_pGlyphs)[size_t(index)];
    int row = 0;
    // With 16x16 (256) and 24x24 (576) listed, 20x20 (400) passes the first, stops at the second
    // and becomes row 1. Equal areas keep the order they were added in.
    while (row < count() && Area(*GlyphAt(row)) <= Area(glyph))
        ++row;
    auto *item = new QListWidgetItem(QStringLiteral("%1x%2").arg(glyph.Width()).arg(glyph.Height()));
    item->setData(kIndexRole, index);
    insertItem(row, item);
}

int CGlyphListBox::GlyphIndexAt(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(kIndexRole).toInt() : -1;
}

const CGlyph *CGlyphListBox::GlyphAt(int row) const
{
    const int index = GlyphIndexAt(row);
    if (!m_pGlyphs || index < 0 || index >= kGlyphSizeCount)
        return nullptr;
    return &(*m_pGlyphs)[size_t(index)];
}

int CGlyphListBox::ItemHeight() const
{
    return QFontMetrics(font()).height() + 52;
}

int CGlyphListBox::ItemWidth() const
{
    return std::max(52, 5 * QFontMetrics(font()).maxWidth());
}

int CGlyphListBox::TopIndex() const
{
    return verticalScrollBar()->value();
}

void CGlyphListBox::SetTopIndex(int row)
{
    verticalScrollBar()->setValue(row);
}

int CGlyphListBox::ClientHeight() const
{
    return viewport()->height();
}

} // namespace nubo
