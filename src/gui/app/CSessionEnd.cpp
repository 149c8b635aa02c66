#include "CSessionEnd.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QSessionManager>

#include "glyph/CGlyphDialog.h"
#include "link/CBatchWorker.h"
#include "view/CFileCommands.h"
#include "view/CNUBOView.h"
#include "view/CViewCommands.h"
#include "view/CWorkKeeper.h"

namespace nubo {

CSessionEnd::CSessionEnd(CNUBOView &view, const std::string &workFolder, EndProgram end, QObject *parent)
    : QObject(parent), m_view(view), m_documents(workFolder), m_end(std::move(end))
{
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CSessionEnd::OnCommitData);
    connect(qApp, &QGuiApplication::saveStateRequest, this, &CSessionEnd::OnSaveState);
    // The manager's end of the session reaches the program as a quit event to the application.
    qApp->installEventFilter(this);
}

void CSessionEnd::OnCommitData(QSessionManager &manager)
{
    CWorkKeeper *keeper = CWorkKeeper::Of(m_view);
    if (keeper)
        keeper->KeepNow();
    m_bAnswered = false;
    if (!manager.allowsInteraction())
        return;
    if (!AskQuestions()) {
        // Qt ends the interaction with the cancel when the save is reported: asking the manager for
        // nothing more keeps it one interaction.
        manager.cancel();
        return;
    }
    m_bAnswered = true;
    manager.release();
    if (keeper)
        keeper->KeepNow();
}

void CSessionEnd::OnSaveState(QSessionManager &manager)
{
    std::array<std::string, 2> paths;
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right}) {
        const MEMORYIMAGE *image = m_view.Image(side);
        if (image && !image->bUntitled && !m_view.IsPrinterSide(side))
            paths[side] = image->strPath;
    }
    // Without the record the restart merely starts empty, as it did before.
    static_cast<void>(m_documents.Record(manager.sessionId(), manager.sessionKey(), paths));
}

bool CSessionEnd::AskQuestions()
{
    if (!EditorMayClose())
        return false;
    CViewCommands *commands = CViewCommands::Of(m_view);
    if (!commands)
        return true;
    // The session may still go on (another program can call the logout off): what the user declines
    // stays kept until the program really ends.
    CWorkKeeper *keeper = CWorkKeeper::Of(m_view);
    if (keeper)
        keeper->HoldRecords(true);
    const auto held = qScopeGuard([keeper]() {
        if (keeper)
            keeper->HoldRecords(false);
    });
    return commands->Files().PromptSaveAllOrCancel();
}

bool CSessionEnd::EditorMayClose()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<CGlyphDialog *>(widget); editor && editor->isVisible())
            return editor->MayDiscardDrawing();
    return true;
}

bool CSessionEnd::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
        m_bAnswered = false;
    } else if (watched == qApp && type == QEvent::Quit && !m_bUserClosing) {
        OnSessionEnd();
        return true;
    }
    return false;
}

void CSessionEnd::OnSessionEnd()
{
    if (m_bEnding)
        return;
    // The end unloads the printer library: not under an exchange a printer batch's worker is making.
    if (CBatchWorker::Working()) {
        CBatchWorker::WhenWorkWaits([this]() { OnSessionEnd(); });
        return;
    }
    m_bEnding = true;
    m_end(!m_bAnswered);
}

} // namespace nubo
