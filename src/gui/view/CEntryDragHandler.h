#pragma once

// Entries dragged with the mouse from one list and dropped on a line of a list. The drag carries the
// same block as the clipboard (application/x-nubo-0x200 + kind). Dropped on the other list it is a
// copy and paste at that line; dropped on the list it came from it is a cut and paste there (a move),
// or with Ctrl held a copy. Either way it runs the paste command with its questions, overwrite
// dialogs and printer writes; the clipboard and the last copy or cut are left as they were.
//
// While the drag is over the view, the pointer shows whether a drop is possible and the status bar
// says what it would do or why it cannot; near the top or bottom edge of a list the list scrolls. Drags of
// files pass on untouched to the file drop handler.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "model/MemoryImage.h"
#include "view/CNUBOView.h"

class QDropEvent;
class QMimeData;

namespace nubo {

class CPaneCommands;

class CEntryDragHandler : public QObject {
    Q_OBJECT
public:
    using Side = CNUBOView::Side;

    enum class Action { NotEntries, Refuse, Copy, Move };

    // The line under the pointer and what its pane shows.
    struct Target {
        int kind = 0;
        std::optional<Side> side; // none: not over a pane's list
        int row = -1;             // -1: not over a line
        bool open = true;         // the pane has data open (its address is not empty)
    };

    // Where a drag of this program's own started: its list and its first line.
    struct Origin {
        Side side = CNUBOView::Left;
        int firstRow = 0;
    };

    struct Decision {
        Action action = Action::NotEntries;
        int messageId = 0; // the refusal's text, 0 for none
    };

    // What a drop of data on target would do. origin is null for data dragged from elsewhere.
    static Decision Decide(const QMimeData *data, const Target &target, const Origin *origin, bool ctrl);

    // Starts the lists' drags and takes the view's entry drops from now on; a child of parent.
    CEntryDragHandler(CNUBOView &view, CPaneCommands &panes, QObject *parent);
    ~CEntryDragHandler() override;

    // The data of a drag of a pane's selected lines (null without a selection or open data). Until
    // EndDrag, drops of exactly this data count as this program's own drag from that pane.
    std::unique_ptr<QMimeData> BeginDrag(Side side);
    // The drag is over: a drop of it that was taken is carried out now, after the drag has let go of
    // the pointer.
    void EndDrag();
    // Whether a drag resting near an edge keeps scrolling a list (until it moves away or ends).
    bool Scrolling() const { return m_scrollTimer.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A taken drop: the lines the drag came from (none for data from elsewhere), the block, what to do
    // and the line to paste at.
    struct Plan {
        Side from = CNUBOView::Left;
        std::vector<int> rows;
        Bytes block;
        bool move = false;
        Side to = CNUBOView::Left;
        int row = 0;
    };

    void StartDrag(Side side);
    Target TargetAt(QObject *watched, const QDropEvent &event) const;
    const Origin *OriginOf(const QDropEvent &event) const;
    Decision DecideAt(QObject *watched, const QDropEvent &event, Target &target) const;
    void OnDragMove(QObject *watched, QDropEvent &event);
    // While a drag rests near the top or bottom edge of a list, the list scrolls that way line by line.
    void FollowEdge(QObject *watched, const QDropEvent &event, const Target &target);
    void ScrollStep();
    void OnDrop(QObject *watched, QDropEvent &event);
    void Carry(const Plan &plan);
    QString StatusText(const Target &target, const Decision &decision) const;

    CNUBOView &m_view;
    CPaneCommands &m_panes;
    // The drag this program is running, while it runs.
    QPointer<QMimeData> m_pDragData;
    Origin m_origin;
    std::vector<int> m_dragRows;
    std::optional<Plan> m_pending;
    QTimer m_scrollTimer;
    Side m_scrollSide = CNUBOView::Left;
    int m_nScrollStep = 0;
};

} // namespace nubo
