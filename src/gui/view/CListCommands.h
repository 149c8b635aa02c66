#pragma once

// The four list commands: address and name data read from and saved to list files (CSV, tab-separated
// text, .xls and .xlsx) on the active file pane, with their dialogs and messages.

#include "view/CNUBOView.h"
#include "view/FileDialogRequest.h"

namespace nubo {

class AppState;

class CListCommands {
public:
    CListCommands(CNUBOView &view, AppState &state);

    void Install();
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    // Reads a list file into the active pane: the one chosen in the dialog, or path without the dialog
    // (a file dropped on the pane), with the same messages.
    void ImportList(int kind, const QString &path = QString());
    void ExportList(int kind);

private:
    std::optional<QString> Choose(const FileDialogRequest &request);

    CNUBOView &m_view;
    AppState &m_state;
    FileChooser m_chooser;
};

} // namespace nubo
