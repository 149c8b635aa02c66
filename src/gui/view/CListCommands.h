#pragma once

// The four list commands: address and name data read from and saved to list files (CSV, tab-separated
// text, .xls and .xlsx) on the active file pane, with their dialogs and messages.

#include "view/CNUBOView.h"
#include "view/FileDialogRequest.h"

#include <functional>

namespace nubo {

class AppState;
struct ListImportPlan;
enum class ListEncoding;

class CListCommands {
public:
    // Shows what an import will do: true when the user confirms `plan`, which then holds what is stored
    // (`reread` reads the file again in another encoding); false when the user cancels.
    using ImportReread = std::function<ListImportPlan(ListEncoding)>;
    using ImportConfirmer = std::function<bool(int kind, ListImportPlan &plan, const ImportReread &reread)>;

    CListCommands(CNUBOView &view, AppState &state);

    void Install();
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // Tests answer the confirmation in place of the dialog.
    void SetImportConfirmer(ImportConfirmer confirmer) { m_confirmer = std::move(confirmer); }

    // Reads a list file into the active pane: the one chosen in the dialog, or path without the dialog
    // (a file dropped on the pane), with the same messages.
    void ImportList(int kind, const QString &path = QString());
    void ExportList(int kind);

private:
    std::optional<QString> Choose(const FileDialogRequest &request);
    bool Confirm(int kind, ListImportPlan &plan);

    CNUBOView &m_view;
    AppState &m_state;
    FileChooser m_chooser;
    ImportConfirmer m_confirmer;
};

} // namespace nubo
