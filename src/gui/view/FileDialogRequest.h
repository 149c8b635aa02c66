#pragma once

// What a command asks of a file dialog, and the hook that answers it. The program shows its own file
// dialogs (the open dialog with the contents field, the list-save dialog that follows the file type,
// or a plain one); tests answer in their place.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nubo {

struct FileDialogRequest {
    enum Mode { OpenDocument, SaveDocument, OpenList, SaveList };
    Mode mode = OpenDocument;
    QString title;
    QString filter;        // "text|patterns|text|patterns||" as the string table holds it
    QString folder;        // the folder the dialog starts in
    QString fileName;      // the name it proposes
    QString defaultSuffix; // appended by the dialog to a name typed without one; may be empty
    int *chosenType = nullptr; // when given, receives the file type left selected (1 = the first)
};

// The chosen path, or nothing when the dialog was cancelled.
using FileChooser = std::function<std::optional<QString>(const FileDialogRequest &request)>;

// The filter of the string table ("text|patterns|…||") as the dialog's name filters.
QStringList DialogNameFilters(const QString &filter);

// Shows the program's dialog for the request, modally.
std::optional<QString> RunFileDialog(const FileDialogRequest &request, QWidget *parent);

} // namespace nubo
