#pragma once

// The entry list of a pane: extended selection, one line per slot, drawn by the list itself so that
// lines whose item data has bit 0 clear appear in grey. While its pane is active the list carries a
// red frame; an inactive list holds no selection.

#include <QListWidget>

namespace nubo {

class CStaticContainer;

class CNUBOListBox : public QListWidget {
    Q_OBJECT
public:
    // The item data role that holds a line's flags (bit 0 set = normal text, clear = grey).
    static constexpr int kItemDataRole = Qt::UserRole;
    static constexpr int kEdgeWidth = 2;

    explicit CNUBOListBox(QWidget *parent = nullptr);

    // Making the list inactive first clears its selection, also when it was inactive already; making
    // it active keeps the selection.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    void SetContainer(CStaticContainer *container) { m_pContainer = container; }
    CStaticContainer *Container() const { return m_pContainer; }

    // Adds a line with its item data.
    void AddLine(const QString &text, int itemData);
    int ItemData(int row) const;

    // The width over which the list scrolls sideways.
    void SetHorizontalExtent(int width);
    int HorizontalExtent() const { return m_nExtent; }

    // Height of one line: the character height of the list's font.
    int LineHeight() const;

    // The caret line (-1 when there is none) and the top line in view.
    int CaretIndex() const;
    int TopIndex() const;
    void SetTopIndex(int row);
    void SetCaretIndex(int row);

    QList<int> SelectedRows() const;

signals:
    void focusEntered();
    // The pointer was pressed on a line and moved far enough to drag the selection; whoever
    // takes the drag starts it (the list has no drag of its own).
    void dragStartRequested();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    CStaticContainer *m_pContainer = nullptr;
    bool m_bActive = false;
    int m_nExtent = 0;
};

} // namespace nubo
