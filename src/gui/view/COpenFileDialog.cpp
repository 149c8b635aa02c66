/*
 * Adds a read-only line to Qt's file dialog that describes the file currently highlighted, and
 * empties it for a folder or after a change of directory.
 */
#include "COpenFileDialog.h"
#include "app/TableText.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/CCommandTable.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "lists/FileDialogRules.h"

namespace nubo {

COpenFileDialog::COpenFileDialog(QWidget *parent) : QFileDialog(parent)
{
    // Needed before the layout is used: a native dialog would have no Qt grid to add the line to.
    setOption(QFileDialog::DontUseNativeDialog, true);
    auto *label = new QLabel(TableText(IDS_CONTENTS_LABEL), this);
    m_pContents = new QLineEdit(this);
    CCommandTable::SetId(m_pContents, kContentsId);
    m_pContents->setReadOnly(true);
    m_pContents->setAccessibleName(label->text());
    label->setBuddy(m_pContents);
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_pContents, row, 1, 1, qMax(1, grid->columnCount() - 1));
    }
    connect(this, &QFileDialog::currentChanged, this, &COpenFileDialog::ShowContents);
    connect(this, &QFileDialog::directoryEntered, this, [this]() { ShowContents(QString()); });
}

void COpenFileDialog::ShowContents(const QString &path)
{
    QString text;
    // The path is passed in the file system's encoding, not as a QString, and anything but an
    // existing file leaves the text empty.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        text = QString::fromStdString(GetDocumentContentsText(QFile::encodeName(path).toStdString()));
    m_pContents->setText(text);
}

} // namespace nubo
