/*
 * Lets the user pick a stored snapshot and slots in it, and settles by questions which of them go
 * back to the printer; writing them is left to the caller. A row picked in the upper list makes
 * ShowSnapshot load that snapshot into the dialog's one image, and the entry list, the preview and
 * the questions all read that image together with m_nChosen. The restore button runs
 * AskAndRestore, which compares the selected slots with the printer, asks, and stores the answer
 * in m_restoreSlots before it accepts the dialog.
 */
#include "CRestoreDlg.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/CNUBOListBox.h"
#include "controls/CStaticPreview.h"
#include "glyph/GlyphPreview.h"
#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "safety/SnapshotRestore.h"
#include "view/CNUBOView.h"
#include "view/CPaneCommands.h"
#include "view/CSnapshotKeeper.h"

namespace nubo {

namespace {

// The id last: snapshots taken in the same second differ in it.
constexpr int kColumnIds[] = {IDS_RESTORE_COLUMN_TIME, IDS_RESTORE_COLUMN_COMMAND, IDS_RESTORE_COLUMN_KIND,
                              IDS_RESTORE_COLUMN_SLOTS, IDS_RESTORE_COLUMN_ID};
// The kind buttons in the order of the kind numbers: file, address, name, glyph.
constexpr int kKindTextIds[kKindCount] = {IDS_SNAPSHOT_KIND_FILE, IDS_SNAPSHOT_KIND_ADDRESS,
                                          IDS_SNAPSHOT_KIND_NAME, IDS_SNAPSHOT_KIND_GLYPH};

std::string TimeText(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds)
        .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
        .toStdString();
}

} // namespace

CRestoreDlg::CRestoreDlg(const CSnapshotStore &store, const std::string &printerName, QWidget *parent)
    : QDialog(parent), m_store(store), m_strPrinter(printerName), m_pImage(std::make_unique<MEMORYIMAGE>())
{
    setWindowTitle(TableText(IDS_RESTORE_TITLE));
    InitImage(*m_pImage);
    // Reversed so that tree row n is m_records[n]. ShowSnapshot turns a row straight into that
    // index, so the tree may not be sorted without changing it too.
    const std::vector<SnapshotRecord> oldestFirst = store.List();
    m_records.assign(oldestFirst.rbegin(), oldestFirst.rend());

    m_pSnapshots = new QTreeWidget(this);
    m_pSnapshots->setAccessibleName(TableText(IDS_RESTORE_TITLE));
    m_pSnapshots->setRootIsDecorated(false);
    QStringList headers;
    for (int id : kColumnIds)
        headers.append(TableText(id));
    m_pSnapshots->setHeaderLabels(headers);
    for (const SnapshotRecord &r : m_records) {
        auto *item = new QTreeWidgetItem(m_pSnapshots);
        item->setText(0, QString::fromStdString(TimeText(r.nTime)));
        item->setText(1, QString::fromStdString(CSnapshotKeeper::CommandText(r.strCommand)));
        item->setText(2, TableText(kKindTextIds[r.nKind]));
        item->setText(3, QString::fromStdString(SnapshotSlotText(r.changedSlots)));
        item->setText(4, QString::number(r.nId));
    }
    m_pSnapshots->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *kinds = new QVBoxLayout;
    for (int kind = 0; kind < kKindCount; ++kind) {
        m_kindButtons[size_t(kind)] = new QPushButton(TableText(kKindTextIds[kind]), this);
        m_kindButtons[size_t(kind)]->setCheckable(true);
        m_kindButtons[size_t(kind)]->setEnabled(false);
        kinds->addWidget(m_kindButtons[size_t(kind)]);
    }
    kinds->addStretch();
    m_pEntries = new CNUBOListBox(this);
    m_pEntries->setAccessibleName(TableText(IDS_RESTORE_LIST));
    m_pEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pPreview = new CStaticPreview(this);
    m_pPreview->setAccessibleName(TableText(IDS_RESTORE_PREVIEW));
    auto *pane = new QVBoxLayout;
    pane->addWidget(m_pEntries, 3);
    pane->addWidget(m_pPreview, 1);
    auto *entries = new QHBoxLayout;
    entries->addLayout(kinds);
    entries->addLayout(pane, 1);

    auto *buttons = new QDialogButtonBox(this);
    m_pRestore = buttons->addButton(TableText(IDS_RESTORE_BUTTON), QDialogButtonBox::AcceptRole);
    QPushButton *close = buttons->addButton(TableText(IDS_RESTORE_CLOSE), QDialogButtonBox::RejectRole);
    m_pRestore->setEnabled(false);
    // The box's accepted signal is left unconnected although the button has AcceptRole: the dialog
    // is accepted only when AskAndRestore gets through its questions.
    connect(m_pRestore, &QPushButton::clicked, this, [this]() { AskAndRestore(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pSnapshots, 2);
    layout->addLayout(entries, 3);
    layout->addWidget(buttons);
    resize(560, 520);

    // Connected before the first item is made current, because that selection is what fills the
    // lower half through ShowSnapshot. With no current item the index is -1, which ShowSnapshot
    // turns away.
    connect(m_pSnapshots, &QTreeWidget::currentItemChanged, this,
            [this]() { ShowSnapshot(m_pSnapshots->indexOfTopLevelItem(m_pSnapshots->currentItem())); });
    connect(m_pEntries, &QListWidget::currentRowChanged, this, [this]() { ShowPreview(); });
    if (!m_records.empty())
        m_pSnapshots->setCurrentItem(m_pSnapshots->topLevelItem(0));
}

CRestoreDlg::~CRestoreDlg() = default;

// Everything that belongs to the previous snapshot is cleared first and the restore button is
// enabled last, so each early return leaves an empty list that cannot be restored from.
void CRestoreDlg::ShowSnapshot(int row)
{
    // Clearing the list can change its current row and so run ShowPreview on the old image; the
    // preview is therefore cleared after the list.
    m_pEntries->clear();
    m_pPreview->ClearPreview();
    m_pRestore->setEnabled(false);
    ClearImage(*m_pImage);
    if (row < 0 || size_t(row) >= m_records.size())
        return;
    m_nChosen = size_t(row);
    const SnapshotRecord &record = m_records[m_nChosen];
    for (int kind = 0; kind < kKindCount; ++kind) {
        m_kindButtons[size_t(kind)]->setChecked(kind == record.nKind);
        m_kindButtons[size_t(kind)]->setEnabled(kind == record.nKind);
    }
    if (!m_store.IsIntact(record)) {
        GetPrompter().Ask(FormatString(IDS_SNAPSHOT_CHANGED_SINCE, {m_store.PathOf(record.nId)}),
                          PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    if (const FileResult r = m_store.Load(record.nId, *m_pImage); r != FILE_OK) {
        GetPrompter().Ask(ReportFileError(r, false, m_store.PathOf(record.nId)), PromptButtons::Ok,
                          PromptIcon::Exclamation);
        return;
    }
    // One line per slot in slot order makes the list row equal to the 0-based slot number; the
    // selection below, the preview and ChosenSlots all depend on it.
    for (int slot = 0; slot < SlotCount(record.nKind); ++slot)
        m_pEntries->AddLine(CNUBOView::EntryLine(*m_pImage, record.nKind, slot),
                            IsPresent(*m_pImage, record.nKind, slot) ? 1 : 0);
    for (int slot : record.changedSlots) {
        if (QListWidgetItem *item = m_pEntries->item(slot))
            item->setSelected(true);
    }
    if (!record.changedSlots.empty())
        m_pEntries->SetCaretIndex(record.changedSlots.front());
    // Called directly because without changed slots the caret is not set here, and then no row
    // signal need arrive.
    ShowPreview();
    m_pRestore->setEnabled(true);
}

void CRestoreDlg::ShowPreview()
{
    if (m_records.empty())
        return;
    const int kind = m_records[m_nChosen].nKind;
    std::vector<std::string> lines;
    MonoBitmap small;
    MonoBitmap large;
    GetEntryPreview(*m_pImage, kind, m_pEntries->CaretIndex(), lines, small, large);
    QStringList texts;
    for (const std::string &line : lines)
        texts.append(QString::fromStdString(Cp932ToUtf8(line)));
    if (kind == DATAKIND_GLYPH)
        m_pPreview->SetPreview(texts, &small, &large);
    else
        m_pPreview->SetPreview(texts, nullptr, nullptr);
}

std::vector<int> CRestoreDlg::ChosenSlots() const
{
    if (m_restoreSlots)
        return *m_restoreSlots;
    QList<int> rows = m_pEntries->SelectedRows();
    // Selected rows need not come in ascending order, but set_difference in AskWhichSlots requires
    // it: 7 picked before 2 must give {2, 7}.
    std::sort(rows.begin(), rows.end());
    return std::vector<int>(rows.begin(), rows.end());
}

std::string CRestoreDlg::RestoreQuestion(const std::vector<int> &indexes) const
{
    // A slot that is empty in the snapshot is emptied on the printer: the question says so apart.
    const int kind = m_records[m_nChosen].nKind;
    // With indexes {2, 5, 7} and slot 5 empty in the snapshot, written becomes {2, 7} and deleted
    // {5}, so the question that names both lists is used.
    std::vector<int> written;
    std::vector<int> deleted;
    for (int index : indexes)
        (IsPresent(*m_pImage, kind, index) ? written : deleted).push_back(index);
    const std::string time = TimeText(m_records[m_nChosen].nTime);
    if (deleted.empty())
        return FormatString(IDS_RESTORE_QUESTION, {time, SnapshotSlotText(written)});
    if (written.empty())
        return FormatString(IDS_RESTORE_DELETE_QUESTION, {time, SnapshotSlotText(deleted)});
    return FormatString(IDS_RESTORE_BOTH_QUESTION,
                        {time, SnapshotSlotText(written), SnapshotSlotText(deleted)});
}

bool CRestoreDlg::ChangedSince(const std::vector<int> &indexes, std::vector<int> &changed) const
{
    changed.clear();
    if (!m_readPrinter)
        return true;
    const SnapshotRecord &record = m_records[m_nChosen];
    const MEMORYIMAGE *printer = nullptr;
    const LinkCode r = m_readPrinter(record.nKind, printer);
    // A reader that reports LINK_OK but sets no pointer counts as a failure too; LINK_FAILED then
    // stands in, as LINK_OK would name no error.
    if (r != LINK_OK || !printer) {
        CPaneCommands::ShowLinkError(r == LINK_OK ? LINK_FAILED : r);
        return false;
    }
    changed = ChangedSinceSlots(record, *m_pImage, *printer, indexes);
    return true;
}

// Both lists must be in ascending order. For indexes {1, 3, 5} and changed {3}, the first question
// covers {1, 5}, and a no there ends everything. The second covers {3}: yes returns {1, 3, 5}, no
// returns {1, 5}, cancel returns nothing. If all chosen slots have changed, the first question is
// skipped and a no to the second also yields an empty list.
std::vector<int> CRestoreDlg::AskWhichSlots(const std::vector<int> &indexes,
                                            const std::vector<int> &changed) const
{
    std::vector<int> others;
    std::set_difference(indexes.begin(), indexes.end(), changed.begin(), changed.end(),
                        std::back_inserter(others));
    if (!others.empty() && !GetPrompter().AskYesNo(RestoreQuestion(others), PromptIcon::Question))
        return {};
    if (changed.empty())
        return others;
    // Data put there after the snapshot's batch would be lost: asked for apart from the rest.
    const std::string question = FormatString(
        IDS_CHANGED_SINCE_QUESTION, {SnapshotSlotText(changed), TimeText(m_records[m_nChosen].nTime)});
    const int answer = GetPrompter().Ask(question, PromptButtons::YesNoCancel, PromptIcon::Exclamation);
    if (answer == IDYES)
        return indexes;
    return answer == IDNO ? others : std::vector<int>{};
}

void CRestoreDlg::AskAndRestore()
{
    // An answer left from an earlier run would make ChosenSlots return it instead of the present
    // selection.
    m_restoreSlots.reset();
    const std::vector<int> indexes = ChosenSlots();
    if (indexes.empty()) {
        GetPrompter().Ask(LoadString(IDS_RESTORE_CHOOSE_SLOTS), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    std::vector<int> changed;
    if (!ChangedSince(indexes, changed))
        return;
    std::vector<int> restore = AskWhichSlots(indexes, changed);
    // An empty list means the user stopped; the dialog stays open with the selection as it was.
    if (restore.empty())
        return;
    // Set before accept(), because the caller reads ChosenSlots once the dialog has closed and
    // must get the answer, not the raw selection.
    m_restoreSlots = std::move(restore);
    accept();
}

} // namespace nubo
