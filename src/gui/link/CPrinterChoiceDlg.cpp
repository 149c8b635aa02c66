#include "CPrinterChoiceDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/StringTable.h"
#include "app/TableText.h"

namespace nubo {

namespace {

constexpr int kTitleId = 5400;
constexpr int kCaptionId = 5405;
constexpr int kPromptId = 5407;
constexpr int kListNameId = 5408;
constexpr int kCancelId = 3307;
constexpr int kOkId = 3308;

} // namespace

QString CPrinterChoiceDlg::Caption(const std::string &name, const std::string &model)
{
    return QString::fromStdString(FormatString(kCaptionId, {name, model}));
}

CPrinterChoiceDlg::CPrinterChoiceDlg(const std::vector<FamilyPrinter> &printers,
                                     const std::string &preselected, QWidget *parent)
    : QDialog(parent), m_printers(printers)
{
    setWindowTitle(TableText(kTitleId));
    auto *prompt = new QLabel(TableText(kPromptId), this);
    m_pList = new QListWidget(this);
    m_pList->setAccessibleName(TableText(kListNameId));
    prompt->setBuddy(m_pList);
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
    m_pOk = buttons->addButton(TableText(kOkId), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(TableText(kCancelId), QDialogButtonBox::RejectRole);
    m_pOk->setDefault(true);
    m_pOk->setEnabled(!m_printers.empty());
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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
    if (row < 0 || size_t(row) >= m_printers.size())
        return {};
    return m_printers[size_t(row)].strPrinterName;
}

} // namespace nubo
