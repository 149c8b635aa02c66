#include "CSaveFileDialog.h"

#include <QLineEdit>

#include "lists/FileDialogRules.h"

namespace nubo {

namespace {
// The file-name field of the dialog's own layout.
QLineEdit *NameField(const QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}
} // namespace

CSaveFileDialog::CSaveFileDialog(QWidget *parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString &filter) {
        OnTypeChange(static_cast<int>(nameFilters().indexOf(filter)) + 1);
    });
}

QString CSaveFileDialog::TypedName() const
{
    const QLineEdit *field = NameField(this);
    return field ? field->text() : QString();
}

void CSaveFileDialog::OnTypeChange(int filterIndex)
{
    const std::string name = TypedName().toStdString();
    SetTypedName(QString::fromStdString(SwitchListExtension(name, filterIndex)));
}

void CSaveFileDialog::SetTypedName(const QString &name)
{
    if (QLineEdit *field = NameField(this))
        field->setText(name);
}

} // namespace nubo
