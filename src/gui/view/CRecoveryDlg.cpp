/*
 * Shows the records a recovery store has left over and turns the user's row selection into a
 * restore or a discard. The store is listed once, in the constructor; from then on row i of the
 * tree stands for m_records[i], and Fill rebuilds the tree whenever that vector shrinks. Both
 * actions get their indexes from SelectedRows. Restoring only gathers records in m_chosen and
 * accepts the dialog, while discarding acts on the store at once.
 */
#include "CRecoveryDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/PathParts.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"

namespace nubo {

namespace {

// The order is that of the column numbers 0 to 3 that Fill writes to.
constexpr int kColumnIds[] = {IDS_RECOVERY_COLUMN_DOCUMENT, IDS_RECOVERY_COLUMN_PANE,
                              IDS_RECOVERY_COLUMN_TIME, IDS_RECOVERY_COLUMN_STATE};

QPushButton *AddButton(QDialogButtonBox *box, int id, QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = box->addButton(TableText(id), role);
    button->setAccessibleName(TableText(id));
    return button;
}

} // namespace

// The dialog keeps a reference to the store for later discards, so the store must outlive it.
CRecoveryDlg::CRecoveryDlg(const CRecoveryStore &store, QWidget *parent)
    : QDialog(parent), m_store(store), m_records(store.ListLeft())
{
    setWindowTitle(TableText(IDS_RECOVERY_TITLE));
    setAccessibleName(TableText(IDS_RECOVERY_TITLE));
    auto *explanation = new QLabel(TableText(IDS_RECOVERY_EXPLANATION), this);
    explanation->setWordWrap(true);
    explanation->setAccessibleName(TableText(IDS_RECOVERY_EXPLANATION));

    m_pList = new QTreeWidget(this);
    m_pList->setAccessibleName(TableText(IDS_RECOVERY_LIST_NAME));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QStringList headers;
    for (int id : kColumnIds)
        headers.append(TableText(id));
    m_pList->setHeaderLabels(headers);
    Fill();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *restore = AddButton(buttons, IDS_RECOVERY_RESTORE, QDialogButtonBox::AcceptRole);
    QPushButton *discard = AddButton(buttons, IDS_RECOVERY_DISCARD, QDialogButtonBox::DestructiveRole);
    QPushButton *later = AddButton(buttons, IDS_RECOVERY_LATER, QDialogButtonBox::RejectRole);
    restore->setDefault(true);
    // The click is connected rather than the box's accepted signal, so the dialog stays open when
    // ChooseAndRestore finds nothing it can restore.
    connect(restore, &QPushButton::clicked, this, [this]() { ChooseAndRestore(); });
    connect(discard, &QPushButton::clicked, this, [this]() { DiscardChosen(); });
    // 復元 and 破棄 act on the chosen rows: with none chosen there is nothing for them to do.
    const auto enable = [this, restore, discard]() {
        const bool any = !m_pList->selectedItems().isEmpty();
        restore->setEnabled(any);
        discard->setEnabled(any);
    };
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, enable);
    // Fill selected the rows before the signal was connected, so the buttons get their first state
    // here; with no records both start disabled.
    enable();
    // A double-click restores that row alone.
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_pList->clearSelection();
        item->setSelected(true);
        ChooseAndRestore();
    });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    resize(560, 300);
}

void CRecoveryDlg::Fill()
{
    m_pList->clear();
    for (const RecoveryRecord &r : m_records) {
        auto *item = new QTreeWidgetItem(m_pList);
        // A damaged record may have lost its path; its id then names the row, and the pane column
        // stays blank.
        const std::string name = r.damaged && r.path.empty() ? r.id : FileNameOf(r.path);
        item->setText(0, QString::fromStdString(name));
        item->setText(1, r.damaged && r.path.empty() ? QString()
                                                     : TableText(r.printerPane ? IDS_RECOVERY_PRINTER_PANE
                                                                 : r.pane == 0 ? IDS_RECOVERY_LEFT
                                                                               : IDS_RECOVERY_RIGHT));
        item->setText(2, QString::fromStdString(r.time));
        item->setText(3, r.damaged      ? TableText(IDS_RECOVERY_DAMAGED)
                         : r.HasGlyph() ? TableText(IDS_RECOVERY_DRAWING)
                                        : QString());
        item->setSelected(true);
    }
    // NoUpdate moves only the keyboard focus: without it, making the first row current would
    // deselect the others.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// The indexes come out in ascending order, which DiscardChosen relies on.
std::vector<size_t> CRecoveryDlg::SelectedRows() const
{
    std::vector<size_t> rows;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            rows.push_back(size_t(i));
    return rows;
}

void CRecoveryDlg::ChooseAndRestore()
{
    m_chosen.clear();
    bool damagedChosen = false;
    // Newest first, so that of two records for one pane the later work wins.
    std::vector<size_t> rows = SelectedRows();
    // The times are compared as text, so their format must sort in order of time.
    std::sort(rows.begin(), rows.end(),
              [this](size_t a, size_t b) { return m_records[a].time > m_records[b].time; });
    std::vector<std::string> passedOver; // older work for a pane that newer work takes
    for (size_t row : rows) {
        const RecoveryRecord &r = m_records[row];
        damagedChosen = damagedChosen || r.damaged;
        // Only sound records take a pane. With sound rows for pane 0 at 10:00 and 09:00, the first
        // is chosen and the second passed over; were the 10:00 one damaged, the 09:00 one would be
        // chosen.
        const bool paneTaken = std::any_of(m_chosen.begin(), m_chosen.end(),
                                           [&r](const RecoveryRecord &c) { return c.pane == r.pane; });
        if (!r.damaged && !paneTaken)
            m_chosen.push_back(r);
        else if (!r.damaged)
            passedOver.push_back(FileNameOf(r.path));
    }
    // The older work stays offered at the next start; the user hears of it rather than wondering.
    for (const std::string &name : passedOver)
        GetPrompter().Ask(FormatString(IDS_RECOVERY_OLDER_KEPT, {name}), PromptButtons::Ok,
                          PromptIcon::Information);
    if (m_chosen.empty()) {
        // Damaged rows are reported only when no sound one was chosen with them; an empty
        // selection returns silently.
        if (damagedChosen)
            GetPrompter().Ask(LoadString(IDS_RECOVERY_CANNOT_RESTORE), PromptButtons::Ok,
                              PromptIcon::Exclamation);
        return;
    }
    accept();
}

void CRecoveryDlg::DiscardChosen()
{
    const std::vector<size_t> rows = SelectedRows();
    if (rows.empty() ||
        !GetPrompter().AskYesNo(LoadString(IDS_RECOVERY_DISCARD_QUESTION), PromptIcon::Exclamation))
        return;
    // Goes from the last row to the first, because erasing shifts the later records down: with
    // rows 1 and 3, erasing 1 first would leave index 3 pointing at the former record 4.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        static_cast<void>(m_store.Discard(m_records[*row].id));
        m_records.erase(m_records.begin() + std::ptrdiff_t(*row));
    }
    // The rebuilt list has every remaining row selected again, whatever the selection was before.
    Fill();
    if (m_records.empty())
        reject();
}

} // namespace nubo
