/*
 * Shows a list of printers and hands back the name behind the current row. The constructor copies
 * the printers and adds one row for each in the same order, and Chosen relies on that to turn a
 * row number back into a printer. The dialog's own result tells whether the choice was confirmed;
 * Chosen does not look at it.
 */
#include "CPrinterChoiceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"

namespace nubo {

QString CPrinterChoiceDlg::Caption(const std::string &name, const std::string &model)
{
    return QString::fromStdString(FormatString(IDS_PRINTER_CAPTION, {name, model}));
}

CPrinterChoiceDlg::CPrinterChoiceDlg(const std::vector<FamilyPrinter> &printers,
                                     const std::string &preselected, QWidget *parent)
    : QDialog(parent), m_printers(printers)
{
    setWindowTitle(TableText(IDS_CHOOSE_PRINTER_TITLE));
    auto *prompt = new QLabel(TableText(IDS_CHOOSE_PRINTER_PROMPT), this);
    m_pList = new QListWidget(this);
    m_pList->setAccessibleName(TableText(IDS_CONNECTED_PRINTERS));
    prompt->setBuddy(m_pList);
    // Row 0 stays current when no name equals the preselected one. If two rows had that name, the
    // later would win.
    int current = 0;
    for (size_t i = 0; i < m_printers.size(); ++i) {
        const FamilyPrinter &p = m_printers[i];
        auto *item = new QListWidgetItem(Caption(p.strPrinterName, p.strModelName), m_pList);
        item->setData(Qt::AccessibleTextRole, item->text());
        if (p.strPrinterName == preselected)
            current = int(i);
    }
    if (!m_printers.empty())
        m_pList->setCurrentRow(current);

    auto *buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(TableText(IDS_BUTTON_OK), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(TableText(IDS_BUTTON_CANCEL), QDialogButtonBox::RejectRole);
    m_pOk->setDefault(true);
    // An empty list leaves nothing to accept, so only cancelling is possible.
    m_pOk->setEnabled(!m_printers.empty());
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click first makes its row current, so accepting at once returns that row.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    resize(380, 240);
    m_pList->setFocus();
}

std::string CPrinterChoiceDlg::Chosen() const
{
    const int row = m_pList->currentRow();
    // currentRow is -1 when no row is current, as with an empty list; the name is then empty.
    if (row < 0 || size_t(row) >= m_printers.size())
        return {};
    return m_printers[size_t(row)].strPrinterName;
}

} // namespace nubo
