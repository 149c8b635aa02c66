/*
 * Turns files dropped on the window into pane commands: a .zvd document is opened in the pane
 * under the pointer, a list file is imported into it, and anything else is refused with a reason.
 * Decide holds the rules and looks only at the dragged data and the target, so the hints shown
 * during the move and the drop itself follow the same rules. The event filter feeds it the drag
 * events, and drags that carry no files pass through untouched. A drop is only answered inside its
 * event; Carry does the work once control is back in the event loop.
 */
#include "CFileDropHandler.h"
#include "app/TableText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "model/MemoryImage.h"
#include "view/CFileCommands.h"
#include "view/CListCommands.h"
#include "view/PaneClipboard.h"
#include "view/PaneDropArea.h"

namespace nubo {

namespace {

// Compares exactly, so the caller must pass the suffix in lower case.
bool IsListSuffix(const QString &suffix)
{
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") ||
           suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
}

bool IsListKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

CFileDropHandler::Decision Refused(int id)
{
    return {CFileDropHandler::Action::Refuse, id, QString()};
}

// Message texts may span lines for a message box; the drag hint gets them with each line break
// turned into a space.
QString Text(int id)
{
    return TableText(id).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

// The order of the checks picks the reason given: two folders dropped together are refused for
// their number, not for being folders.
CFileDropHandler::Decision CFileDropHandler::Decide(const QMimeData *data, const Target &target)
{
    if (!data || !data->hasUrls() || CarriesPaneEntries(*data))
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return {};
    if (urls.size() > 1)
        return Refused(IDS_ONE_FILE);
    if (!urls.front().isLocalFile())
        return Refused(IDS_LOCAL_FILE);
    const QString path = urls.front().toLocalFile();
    const QFileInfo info(path);
    // Tested before the suffix, so a folder named "old.zvd" is not taken for a document.
    if (info.isDir())
        return Refused(IDS_FOLDER);
    // Only the part after the last dot counts, in lower case: "LIST.2.CSV" gives "csv".
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("zvd"))
        return {Action::OpenDocument, 0, path};
    if (!IsListSuffix(suffix))
        return Refused(IDS_FILE_TYPE);
    if (!IsListKind(target.kind))
        return Refused(IDS_LIST_KIND);
    // Only lists are refused here. A document was accepted above, since opening it replaces what
    // the printer pane shows.
    if (target.printer)
        return Refused(IDS_PRINTER_PANE);
    return {Action::ImportList, 0, path};
}

CFileDropHandler::CFileDropHandler(CNUBOView &view, CFileCommands &files, CListCommands &lists,
                                   QObject *parent)
    : QObject(parent), m_view(view), m_files(files), m_lists(lists)
{
    WatchPaneDrops(view, this);
}

std::optional<CFileDropHandler::Side> CFileDropHandler::SideAt(QObject *watched,
                                                               const QDropEvent &event) const
{
    const std::optional<QPoint> at = FormPointOf(m_view, watched, event);
    if (!at)
        return std::nullopt;
    for (const Side side : {CNUBOView::Left, CNUBOView::Right})
        if (m_view.PaneRect(side).contains(*at))
            return side;
    return std::nullopt;
}

CFileDropHandler::Decision CFileDropHandler::DecideAt(QObject *watched, const QDropEvent &event,
                                                      std::optional<Side> &side) const
{
    side = SideAt(watched, event);
    Target target;
    target.kind = m_view.CurrentKind();
    // With no pane under the pointer, side is empty and compares unequal to Right, so printer
    // stays false.
    target.printer = side == CNUBOView::Right && m_view.RightIsPrinter();
    return Decide(event.mimeData(), target);
}

bool CFileDropHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto &enter = static_cast<QDragEnterEvent &>(*event);
        // A default target is enough here, as whether the data holds files is settled before the
        // target is looked at.
        if (Decide(enter.mimeData(), {}).action == Action::NotFiles)
            return false;
        // Taken, so that the moves follow; the move sent right after it decides what the pointer shows.
        enter.acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto &move = static_cast<QDragMoveEvent &>(*event);
        if (Decide(move.mimeData(), {}).action == Action::NotFiles)
            return false;
        OnDragMove(watched, move);
        return true;
    }
    case QEvent::DragLeave:
        m_view.ShowDragStatus(QString());
        return false;
    case QEvent::Drop: {
        auto &drop = static_cast<QDropEvent &>(*event);
        if (Decide(drop.mimeData(), {}).action == Action::NotFiles)
            return false;
        OnDrop(watched, drop);
        return true;
    }
    default:
        return false;
    }
}

void CFileDropHandler::OnDragMove(QObject *watched, QDropEvent &event)
{
    std::optional<Side> side;
    const Decision decision = DecideAt(watched, event, side);
    if (!side) {
        event.ignore();
        m_view.ShowDragStatus(QString());
        return;
    }
    m_view.ShowDragStatus(StatusText(*side, decision));
    if (decision.action == Action::Refuse) {
        event.ignore();
        return;
    }
    // Forced to copy, so that a source offering a move does not remove the user's file after the
    // drop.
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

void CFileDropHandler::OnDrop(QObject *watched, QDropEvent &event)
{
    std::optional<Side> side;
    const Decision decision = DecideAt(watched, event, side);
    m_view.ShowDragStatus(QString());
    if (!side) {
        event.ignore();
        return;
    }
    if (decision.action == Action::Refuse) {
        event.ignore();
    } else {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    }
    const Side pane = *side;
    // Carry may open questions that wait for the user, so it runs after the drop event has
    // returned. The pane and decision are captured by value because the event is gone by then.
    QTimer::singleShot(0, this, [this, pane, decision]() { Carry(pane, decision); });
}

void CFileDropHandler::Carry(Side side, const Decision &decision)
{
    if (decision.action == Action::Refuse) {
        GetPrompter().Ask(LoadString(decision.messageId), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    if (decision.action == Action::OpenDocument) {
        m_files.OpenPathInto(side, decision.path);
        return;
    }
    // The read goes to the pane it was dropped on, under the same rule as the menu's read command.
    const int kind = m_view.CurrentKind();
    // ImportList takes no side, so the target pane must be active before the rule is checked and
    // the list read.
    m_view.ActivateSide(side);
    if (m_view.IsCommandEnabled(kind == DATAKIND_ADDRESS ? ID_ADDRESS_READ : ID_NAME_READ))
        m_lists.ImportList(kind, decision.path);
}

QString CFileDropHandler::StatusText(Side side, const Decision &decision) const
{
    switch (decision.action) {
    case Action::Refuse:
        return Text(decision.messageId);
    case Action::OpenDocument:
        return PromptText(side == CNUBOView::Left ? IDC_OPEN_LEFT : IDC_OPEN_RIGHT);
    case Action::ImportList:
        return PromptText(m_view.CurrentKind() == DATAKIND_ADDRESS ? ID_ADDRESS_READ : ID_NAME_READ);
    default:
        return QString();
    }
}

} // namespace nubo
