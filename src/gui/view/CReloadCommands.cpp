#include "CReloadCommands.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <memory>

#include "app/CMainFrame.h"
#include "app/PathParts.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "model/ZvdFile.h"
#include "view/CFileCommands.h"
#include "view/CPaneChange.h"

namespace nubo {

CReloadCommands::CReloadCommands(CNUBOView &view, CFileCommands &files) : m_view(view), m_files(files) {}

void CReloadCommands::Install()
{
    // Looked at once the activation has been handled, from the event loop itself.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &m_activation,
                     [this](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             QTimer::singleShot(0, &m_activation, [this]() { ReloadChangedFiles(); });
                     });
}

void CReloadCommands::ReloadChangedFiles()
{
    // Only between commands: a nested event loop, a question, a dialog, a menu or long work with the
    // wait cursor means some code is still using the panes' images.
    QWidget *window = m_view.window();
    if (QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || QApplication::overrideCursor() || !window ||
        !window->isActiveWindow())
        return;
    for (const Side side : {CNUBOView::Left, CNUBOView::Right})
        ReloadChangedFile(side);
}

void CReloadCommands::ReloadChangedFile(Side side)
{
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image || image->bUntitled || image->strPath.empty() ||
        (side == CNUBOView::Right && m_view.RightIsPrinter()))
        return;
    const std::string &path = image->strPath;
    if (!image->identity.ChangedOnDisk(path))
        return;
    FileIdentity &declined = m_declined[side];
    if (declined.IsKnown() && declined.Path() == path && !declined.ChangedOnDisk(path))
        return;
    // A file that is gone or cannot be read is left to the save, which asks before writing it again.
    auto loaded = std::make_unique<MEMORYIMAGE>();
    if (LoadImageFile(*loaded, path) != FILE_OK)
        return;
    const std::string name = FileNameOf(path);
    if (image->bModified &&
        !GetPrompter().AskYesNo(FormatString(IDS_RELOAD_QUESTION, {name}), PromptIcon::Question)) {
        declined = loaded->identity;
        return;
    }
    {
        const CPaneChange change(m_view, side);
        for (const DATAKIND kind : kImageTableOrder)
            TakeTable(*image, *loaded, kind);
    }
    image->identity = loaded->identity;
    m_view.Model(side).MarkSaved();
    declined = {};
    m_view.ResetUsableCounts();
    m_files.SyncLocks();
    if (auto *frame = qobject_cast<CMainFrame *>(m_view.window()))
        frame->SetMessageText(QString::fromStdString(FormatString(IDS_RELOADED, {name})));
}

} // namespace nubo
