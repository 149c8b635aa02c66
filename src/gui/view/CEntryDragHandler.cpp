/*
 * Turns mouse drags of list lines into paste calls on the pane commands. StartDrag packs the
 * selected lines and blocks in the drag loop, during which eventFilter receives the moves and the
 * drop. Every move and drop goes through DecideAt to the one rule in Decide, so the pointer, the
 * status text and the result agree. A drop of our own drag is parked in m_pending until EndDrag,
 * while a drop from elsewhere is queued at once; both end in Carry.
 */
#include "CEntryDragHandler.h"
#include "app/TableText.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "lists/FullWidthText.h"
#include "model/Cp932Codec.h"
#include "view/CPaneCommands.h"
#include "view/PaneClipboard.h"
#include "view/PaneDropArea.h"

namespace nubo {

namespace {

// At one scroll bar step per tick, a resting drag scrolls at most ten steps a second.
constexpr int kScrollIntervalMs = 100;

CEntryDragHandler::Side Other(CEntryDragHandler::Side side)
{
    return side == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left;
}

} // namespace

CEntryDragHandler::Decision CEntryDragHandler::Decide(const QMimeData *data, const Target &target,
                                                      const Origin *origin, bool ctrl)
{
    if (!data || !CarriesPaneEntries(*data))
        return {};
    if (!target.side || target.row < 0)
        return {Action::Refuse, 0};
    if (!data->hasFormat(PaneClipMimeType(target.kind)))
        return {Action::Refuse, IDS_OTHER_KIND};
    if (!target.open)
        return {Action::Refuse, IDS_NO_DATA_OPEN};
    if (!origin || origin->side != *target.side)
        return {Action::Copy, 0};
    // Dropped where it was taken from: nothing would change.
    if (origin->firstRow == target.row)
        return {Action::Refuse, 0};
    return {ctrl ? Action::Copy : Action::Move, 0};
}

CEntryDragHandler::CEntryDragHandler(CNUBOView &view, CPaneCommands &panes, QObject *parent)
    : QObject(parent), m_view(view), m_panes(panes)
{
    WatchPaneDrops(view, this);
    m_scrollTimer.setInterval(kScrollIntervalMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this]() { ScrollStep(); });
    for (const Side side : {CNUBOView::Left, CNUBOView::Right}) {
        CNUBOListBox *list = view.List(side);
        list->setDragEnabled(true);
        connect(list, &CNUBOListBox::dragStartRequested, this, [this, side]() { StartDrag(side); });
    }
}

CEntryDragHandler::~CEntryDragHandler() = default;

std::unique_ptr<QMimeData> CEntryDragHandler::BeginDrag(Side side)
{
    const MEMORYIMAGE *image = m_view.Image(side);
    QList<int> rows = m_view.List(side)->SelectedRows();
    if (!image || rows.isEmpty() || m_view.Address(side).empty())
        return nullptr;
    // Sorted so that the block follows line order and front() below is the lowest line, which
    // Decide compares with the drop line.
    std::sort(rows.begin(), rows.end());
    const int kind = m_view.CurrentKind();
    m_dragRows.assign(rows.begin(), rows.end());
    std::unique_ptr<QMimeData> data(NewPaneClipData(kind, BuildPaneClipBlock(*image, kind, m_dragRows)));
    // The caller owns the data; this guarded pointer only watches it and turns null if the data is
    // destroyed first.
    m_pDragData = data.get();
    m_origin = {side, m_dragRows.front()};
    // A plan left from an earlier drag must not be carried out when this one ends.
    m_pending.reset();
    return data;
}

void CEntryDragHandler::EndDrag()
{
    // A drag can end near an edge without a leave event, and the list would go on scrolling.
    m_scrollTimer.stop();
    m_pDragData = nullptr;
    if (!m_pending)
        return;
    const Plan plan = std::move(*m_pending);
    m_pending.reset();
    // Carried out from the event loop, once the list that started the drag has finished with the mouse.
    QTimer::singleShot(0, this, [this, plan]() { Carry(plan); });
}

void CEntryDragHandler::StartDrag(Side side)
{
    CNUBOListBox *list = m_view.List(side);
    std::unique_ptr<QMimeData> data = BeginDrag(side);
    if (!data)
        return;
    auto *drag = new QDrag(list);
    drag->setMimeData(data.release());
    // Blocks until the button is released or the drag is cancelled; OnDrop has already run by then
    // if the drop landed on the view.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    drag->deleteLater();
    EndDrag();
}

// Compares the object, not its contents: the same entries dragged from another running copy of the
// program have no origin here and are pasted as a copy.
const CEntryDragHandler::Origin *CEntryDragHandler::OriginOf(const QDropEvent &event) const
{
    return m_pDragData && event.mimeData() == m_pDragData.data() ? &m_origin : nullptr;
}

CEntryDragHandler::Target CEntryDragHandler::TargetAt(QObject *watched, const QDropEvent &event) const
{
    Target target;
    target.kind = m_view.CurrentKind();
    const std::optional<QPoint> at = FormPointOf(m_view, watched, event);
    if (!at)
        return target;
    for (const Side side : {CNUBOView::Left, CNUBOView::Right}) {
        const CNUBOListBox *list = m_view.List(side);
        // The point is in form coordinates and has to be mapped into each viewport before it can
        // be tested.
        const QPoint inList = list->viewport()->mapFrom(m_view.Form(), *at);
        if (!list->isVisible() || !list->viewport()->rect().contains(inList))
            continue;
        target.side = side;
        // Below the last line the index is invalid and its row is -1, which Decide refuses.
        target.row = list->indexAt(inList).row();
        target.open = !m_view.Address(side).empty();
    }
    return target;
}

CEntryDragHandler::Decision CEntryDragHandler::DecideAt(QObject *watched, const QDropEvent &event,
                                                        Target &target) const
{
    target = TargetAt(watched, event);
    return Decide(event.mimeData(), target, OriginOf(event), event.modifiers().testFlag(Qt::ControlModifier));
}

bool CEntryDragHandler::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragLeave)
        m_scrollTimer.stop();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // Enter and move events derive from QDropEvent, so one cast serves all three types; a leave
    // event does not, and has been turned away above.
    auto &drag = static_cast<QDropEvent &>(*event);
    if (!drag.mimeData() || !CarriesPaneEntries(*drag.mimeData()))
        return false;
    // An entering drag is taken so that the moves follow; each move decides what the pointer shows.
    if (type == QEvent::DragEnter)
        drag.acceptProposedAction();
    else if (type == QEvent::DragMove)
        OnDragMove(watched, drag);
    else
        OnDrop(watched, drag);
    return true;
}

void CEntryDragHandler::OnDragMove(QObject *watched, QDropEvent &event)
{
    Target target;
    const Decision decision = DecideAt(watched, event, target);
    m_view.ShowDragStatus(StatusText(target, decision));
    // Runs before the refusal below, so a list also scrolls while the line under the pointer
    // cannot take the drop.
    FollowEdge(watched, event, target);
    if (decision.action != Action::Copy && decision.action != Action::Move) {
        event.ignore();
        return;
    }
    event.setDropAction(decision.action == Action::Move ? Qt::MoveAction : Qt::CopyAction);
    event.accept();
}

void CEntryDragHandler::FollowEdge(QObject *watched, const QDropEvent &event, const Target &target)
{
    int step = 0;
    const std::optional<QPoint> at = FormPointOf(m_view, watched, event);
    if (target.side && at) {
        const CNUBOListBox *list = m_view.List(*target.side);
        const int y = list->viewport()->mapFrom(m_view.Form(), *at).y();
        // With a line height of 18 the margin is 9: in a viewport 300 high, y from 0 to 8 scrolls
        // up and from 291 to 299 scrolls down.
        const int margin = std::max(2, list->LineHeight() / 2);
        if (y < margin)
            step = -1;
        else if (y >= list->viewport()->height() - margin)
            step = 1;
    }
    if (step == 0) {
        m_scrollTimer.stop();
        return;
    }
    m_scrollSide = *target.side;
    m_nScrollStep = step;
    // Starting a running timer would restart its interval, and steady mouse moves could then hold
    // off the next step for ever.
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
}

void CEntryDragHandler::ScrollStep()
{
    QScrollBar *bar = m_view.List(m_scrollSide)->verticalScrollBar();
    // The scroll bar clamps the value to its range, so steps past either end change nothing.
    bar->setValue(bar->value() + m_nScrollStep);
}

void CEntryDragHandler::OnDrop(QObject *watched, QDropEvent &event)
{
    Target target;
    // Decided afresh, since Ctrl may have changed after the last move.
    const Decision decision = DecideAt(watched, event, target);
    m_view.ShowDragStatus(QString());
    m_scrollTimer.stop();
    if (decision.action != Action::Copy && decision.action != Action::Move) {
        event.ignore();
        return;
    }
    const bool own = OriginOf(event) != nullptr;
    event.setDropAction(decision.action == Action::Move ? Qt::MoveAction : Qt::CopyAction);
    event.accept();

    Plan plan;
    // Taken out now because the mime data may be gone by the time Carry runs.
    plan.block = PaneClipBlockOf(*event.mimeData(), target.kind);
    plan.move = decision.action == Action::Move;
    // Has a value here, as Decide refuses a target without a side.
    plan.to = *target.side;
    plan.row = target.row;
    if (own) {
        plan.from = m_origin.side;
        plan.rows = m_dragRows;
        // This program's drag is still running: the paste waits until it is over.
        m_pending = std::move(plan);
        return;
    }
    // Data from elsewhere is pasted as a copy; its questions name the pane it was dropped on.
    plan.from = Other(plan.to);
    // With this object as context, the call is dropped if the handler is destroyed first.
    QTimer::singleShot(0, this, [this, plan]() { Carry(plan); });
}

void CEntryDragHandler::Carry(const Plan &plan)
{
    // The list dropped on becomes the active pane with the keyboard focus, as after a click in it, so
    // that the next key command (an undo, a delete) acts where the user just dropped.
    m_view.List(plan.to)->setFocus(Qt::OtherFocusReason);
    m_view.ActivateSide(plan.to);
    m_panes.PasteDragged(plan.from, plan.rows, plan.block, plan.move, plan.row);
}

QString CEntryDragHandler::StatusText(const Target &target, const Decision &decision) const
{
    if (decision.action == Action::Refuse)
        return decision.messageId ? TableText(decision.messageId) : QString();
    if (decision.action != Action::Copy && decision.action != Action::Move)
        return QString();
    // Rows count from 0 but are shown from 1, in full-width digits: row 11 reads as １２.
    const std::string number = Cp932ToUtf8(ToFullWidth(std::to_string(target.row + 1)));
    return QString::fromStdString(
        FormatString(decision.action == Action::Move ? IDS_MOVE_HERE : IDS_COPY_HERE, {number}));
}

} // namespace nubo
