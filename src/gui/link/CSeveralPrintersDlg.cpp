/*
 * Asks which printers a transfer goes to and how used slots are treated, and shows the outcome
 * afterwards in a second dialog. The check boxes run parallel to the copied printer list, so
 * Chosen finds a name by its box's index, and the radio buttons stand for the used-slot rule. Both
 * dialogs take their buttons from OkCancel, whose OK leads to accept, where the first one refuses
 * an empty choice.
 */
#include "CSeveralPrintersDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CPrinterChoiceDlg.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"

namespace nubo {

namespace {

// A group box's title without its colon, as a screen reader names the group.
QString GroupName(int id)
{
    // Only one trailing ASCII colon is removed; a title without it is returned unchanged.
    QString name = TableText(id);
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

QDialogButtonBox *OkCancel(QDialog *dialog, bool cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(TableText(IDS_BUTTON_OK), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    // accept is virtual, so the click reaches the dialog's own override where there is one.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    if (cancel) {
        QPushButton *no = buttons->addButton(TableText(IDS_BUTTON_CANCEL), QDialogButtonBox::RejectRole);
        QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return buttons;
}

} // namespace

CSeveralPrintersDlg::CSeveralPrintersDlg(const std::vector<FamilyPrinter> &printers, QWidget *parent)
    : QDialog(parent), m_printers(printers)
{
    setWindowTitle(TableText(IDS_SEVERAL_TITLE));
    auto *printerBox = new QGroupBox(TableText(IDS_SEVERAL_PRINTERS_LABEL), this);
    printerBox->setAccessibleName(GroupName(IDS_SEVERAL_PRINTERS_LABEL));
    auto *printerLayout = new QVBoxLayout(printerBox);
    for (const FamilyPrinter &p : m_printers) {
        auto *box = new QCheckBox(CPrinterChoiceDlg::Caption(p.strPrinterName, p.strModelName), printerBox);
        box->setAccessibleName(box->text());
        box->setChecked(true);
        printerLayout->addWidget(box);
        // One box is stored for each printer, in list order. Skipping a printer here would shift
        // the names Chosen returns.
        m_boxes.push_back(box);
    }

    auto *ruleBox = new QGroupBox(TableText(IDS_SEVERAL_USED_SLOTS), this);
    ruleBox->setAccessibleName(GroupName(IDS_SEVERAL_USED_SLOTS));
    auto *ruleLayout = new QVBoxLayout(ruleBox);
    // A button group is exclusive by default: checking one rule unchecks the other two.
    auto *group = new QButtonGroup(this);
    // The pairs hold the addresses of the member pointers, so the loop sets the members
    // themselves. They are null until it has run.
    for (auto [button, id] : {std::pair{&m_pAsk, IDS_SEVERAL_ASK}, std::pair{&m_pAll, IDS_SEVERAL_ALL},
                              std::pair{&m_pSkip, IDS_SEVERAL_SKIP}}) {
        *button = new QRadioButton(TableText(id), ruleBox);
        (*button)->setAccessibleName(TableText(id));
        group->addButton(*button);
        ruleLayout->addWidget(*button);
    }
    m_pAsk->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addWidget(ruleBox);
    layout->addWidget(OkCancel(this, true));
    if (!m_boxes.empty())
        m_boxes.front()->setFocus();
}

std::vector<std::string> CSeveralPrintersDlg::Chosen() const
{
    std::vector<std::string> chosen;
    // With three printers and the second box unchecked, the result is the first and third names.
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->isChecked())
            chosen.push_back(m_printers[i].strPrinterName);
    }
    return chosen;
}

UsedSlotRule CSeveralPrintersDlg::Rule() const
{
    if (m_pAll->isChecked())
        return UsedSlotRule::OverwriteAll;
    if (m_pSkip->isChecked())
        return UsedSlotRule::Skip;
    // Asking is the fallback, so used slots are overwritten or skipped without a question only
    // when that button is checked.
    return UsedSlotRule::Ask;
}

QRadioButton *CSeveralPrintersDlg::RuleButton(UsedSlotRule rule) const
{
    switch (rule) {
    case UsedSlotRule::OverwriteAll:
        return m_pAll;
    case UsedSlotRule::Skip:
        return m_pSkip;
    case UsedSlotRule::Ask:
        break;
    }
    // Ask leaves the switch and ends here, as would a value outside the enumeration, so the result
    // is not null once the dialog is built.
    return m_pAsk;
}

void CSeveralPrintersDlg::accept()
{
    // Returning without calling the base class keeps the dialog open with its boxes and rule as
    // they were.
    if (Chosen().empty()) {
        GetPrompter().Ask(LoadString(IDS_SEVERAL_NONE_CHECKED), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    QDialog::accept();
}

// The rows are shown as given, in the caller's order; the first becomes current, so the keyboard
// starts there. With no rows the list is simply empty.
CSeveralResultDlg::CSeveralResultDlg(const std::vector<QString> &rows, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(TableText(IDS_SEVERAL_RESULT_TITLE));
    auto *list = new QListWidget(this);
    list->setAccessibleName(TableText(IDS_SEVERAL_RESULT_LIST));
    for (const QString &row : rows)
        list->addItem(row);
    if (!rows.empty())
        list->setCurrentRow(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addWidget(OkCancel(this, false));
    resize(520, 220);
}

} // namespace nubo
