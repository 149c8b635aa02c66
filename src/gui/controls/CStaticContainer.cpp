/*
 * Splits one rectangle between a list above and a preview below. LinkPanes must come first, since
 * layout needs both widgets. SetPreviewHeight sets the preview's height, and later SetGeometry
 * calls read it back from the widget and keep it.
 */
#include "CStaticContainer.h"

#include <QApplication>
#include <QStyle>

#include "CNUBOListBox.h"
#include "CStaticPreview.h"

namespace nubo {

CStaticContainer::CStaticContainer(QObject *parent) : QObject(parent) {}

int CStaticContainer::ScrollBarHeight()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void CStaticContainer::LinkPanes(CNUBOListBox *list, CStaticPreview *preview)
{
    m_pList = list;
    m_pPreview = preview;
    if (m_pList)
        m_pList->SetContainer(this);
    if (m_pPreview)
        m_pPreview->SetContainer(this);
}

void CStaticContainer::SetGeometry(const QRect &rect)
{
    QRect r = rect;
    const int previewHeight = m_pPreview ? m_pPreview->height() : 0;
    // With a 16-pixel scroll bar and a 100-pixel preview the minimum is 122, so a requested height
    // of 90 becomes 122 and the list gets 22.
    const int minimum = ScrollBarHeight() + 6 + previewHeight;
    if (r.height() < minimum)
        r.setHeight(minimum);
    m_rect = r;
    if (!m_pPreview || !m_pList)
        return;
    // The preview keeps its height at the bottom; the list takes the rest above it.
    m_pPreview->setGeometry(r.left(), r.top() + r.height() - previewHeight, r.width(), previewHeight);
    m_pList->setGeometry(r.left(), r.top(), r.width(), r.height() - previewHeight);
}

void CStaticContainer::SetPreviewHeight(int h)
{
    if (!m_pPreview || !m_pList)
        return;
    const int s = ScrollBarHeight();
    // The preview needs room for its content, its scroll bar and 2 more pixels: h = 96 and s = 16
    // give 114.
    const int p = h + s + 2;
    QRect r = m_rect;
    // Only the working copy grows; the container itself keeps its rectangle.
    if (r.height() < s + 6 + p)
        r.setHeight(s + 6 + p);
    m_pPreview->setGeometry(r.left(), r.top() + r.height() - p, r.width(), p);
    m_pList->setGeometry(r.left(), r.top(), r.width(), r.height() - p);
}

} // namespace nubo
