#include "CSaveFileDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include "lists/FileDialogRules.h"

namespace nubo {

namespace {
// The file-name field and the file-type box of the dialog's own layout.
QLineEdit *NameField(const QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

QComboBox *TypeBox(const QFileDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}
} // namespace

CSaveFileDialog::CSaveFileDialog(QWidget *parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptSave);
    // The signal names the type as the type box shows it, without the patterns that the filter
    // carries, so the entry is taken from the box itself.
    connect(this, &QFileDialog::filterSelected, this, [this]() {
        const QComboBox *types = TypeBox(this);
        OnTypeChange(types ? types->currentIndex() + 1 : 0);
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
    // A name typed afterwards without an extension gets the chosen type's.
    const QString extension = QString::fromStdString(SwitchListExtension(std::string(), filterIndex));
    if (!extension.isEmpty())
        setDefaultSuffix(extension.mid(1));
}

void CSaveFileDialog::SetTypedName(const QString &name)
{
    if (QLineEdit *field = NameField(this))
        field->setText(name);
}

} // namespace nubo
