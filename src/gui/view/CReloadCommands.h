#pragma once

// Reading documents again that another program changed: when the window is active again, each pane
// whose file changed meanwhile is read again, a modified one only when the user agrees (the discarded
// changes are one undo step). A change the user declined is not asked about again until the file
// changes once more.

#include <QObject>

#include "model/FileIdentity.h"
#include "view/CNUBOView.h"

namespace nubo {

class CFileCommands;

class CReloadCommands {
public:
    using Side = CNUBOView::Side;

    CReloadCommands(CNUBOView &view, CFileCommands &files);
    CReloadCommands(const CReloadCommands &) = delete;
    CReloadCommands &operator=(const CReloadCommands &) = delete;

    // Watches the window's activation.
    void Install();
    // Reads the changed files again. Runs only while no command, question or dialog is under way.
    void ReloadChangedFiles();

private:
    void ReloadChangedFile(Side side);

    CNUBOView &m_view;
    CFileCommands &m_files;
    // Per pane, the file on disk whose reading again the user declined.
    FileIdentity m_declined[2];
    // The receiver of the activation signal and its timer: both end with these commands.
    QObject m_activation;
};

} // namespace nubo
