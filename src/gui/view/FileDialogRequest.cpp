#include "FileDialogRequest.h"

#include <QFileDialog>

#include "view/COpenFileDialog.h"
#include "view/CSaveFileDialog.h"

namespace nubo {

QStringList DialogNameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The patterns go last in parentheses, where the dialog looks for them; the details are hidden.
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

namespace {

// The 1-based number of the file type left selected; 0 when none. With the patterns hidden the dialog
// names the type without them, so a filter is also known by its text before " (patterns)".
int ChosenType(const QFileDialog &dialog)
{
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" (")))
            return int(i) + 1;
    }
    return 0;
}

} // namespace

std::optional<QString> RunFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    std::unique_ptr<QFileDialog> dialog;
    switch (request.mode) {
    case FileDialogRequest::OpenDocument:
        dialog = std::make_unique<COpenFileDialog>(parent);
        break;
    case FileDialogRequest::SaveList:
        dialog = std::make_unique<CSaveFileDialog>(parent);
        break;
    default:
        dialog = std::make_unique<QFileDialog>(parent);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        break;
    }
    const bool save =
        request.mode == FileDialogRequest::SaveDocument || request.mode == FileDialogRequest::SaveList;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    // The commands ask their own overwrite question once the name is complete.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setWindowTitle(request.title);
    dialog->setNameFilters(DialogNameFilters(request.filter));
    dialog->setDirectory(request.folder);
    if (!request.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    if (request.chosenType)
        *request.chosenType = ChosenType(*dialog);
    return dialog->selectedFiles().constFirst();
}

} // namespace nubo
