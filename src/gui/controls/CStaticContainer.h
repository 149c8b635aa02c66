#pragma once

// The invisible frame that covers a pane's list and preview. It gives the preview the height it
// needs at the bottom and the list the rest above it, and it never becomes lower than the preview
// plus a scroll bar and a small margin.

#include <QObject>
#include <QRect>

namespace nubo {

class CNUBOListBox;
class CStaticPreview;

class CStaticContainer : public QObject {
    Q_OBJECT
public:
    explicit CStaticContainer(QObject *parent = nullptr);

    // Pairs the container with its pane's list and preview (and them with it).
    void LinkPanes(CNUBOListBox *list, CStaticPreview *preview);
    CNUBOListBox *List() const { return m_pList; }
    CStaticPreview *Preview() const { return m_pPreview; }

    // Moves the container; list and preview follow. A height below the preview's height plus a
    // scroll bar and 6 pixels is raised to it.
    void SetGeometry(const QRect &rect);
    QRect Geometry() const { return m_rect; }

    // Lays list and preview out for a preview content height h in pixels.
    void SetPreviewHeight(int h);

    // The height of a horizontal scroll bar.
    static int ScrollBarHeight();

private:
    CNUBOListBox *m_pList = nullptr;
    CStaticPreview *m_pPreview = nullptr;
    QRect m_rect;
};

} // namespace nubo
