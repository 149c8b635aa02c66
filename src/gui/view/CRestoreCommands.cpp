#include "CRestoreCommands.h"

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringTable.h"
#include "link/CComMsg.h"
#include "link/CPrinterLink.h"
#include "link/CWaitCursor.h"
#include "safety/SnapshotRestore.h"
#include "view/CNUBOView.h"
#include "view/CPaneCommands.h"
#include "view/CRestoreDlg.h"

namespace nubo {

namespace {
constexpr int kNoSnapshotsId = 5021;
} // namespace

CRestoreCommands::CRestoreCommands(CNUBOView &view, AppState &state, CPaneCommands &panes)
    : m_view(view), m_state(state), m_panes(panes)
{
}

void CRestoreCommands::Install()
{
    m_view.SetHandler(ID_FILE_RESTORE_PRINTER, [this]() { RestorePrinter(); });
}

void CRestoreCommands::RestorePrinter()
{
    const CSnapshotStore store = m_panes.Snapshots().Store();
    CRestoreDlg dialog(store, m_state.m_strPrinterName, m_view.window());
    if (!dialog.HasSnapshots()) {
        GetPrompter().Ask(FormatString(kNoSnapshotsId, {m_state.m_strPrinterName}), PromptButtons::Ok,
                          PromptIcon::Information);
        return;
    }
    // The restore question tells the slots changed since the snapshot's batch by what the printer holds now.
    dialog.SetPrinterReader([this](int kind, const MEMORYIMAGE *&printer) {
        m_view.ActivateSide(CNUBOView::Right);
        if (m_view.CurrentKind() != kind)
            m_view.SelectKind(kind);
        CComMsg progress;
        const LinkCode r = m_panes.RereadPrinterKind(progress, 0);
        m_view.FillRightList(-1);
        printer = m_view.Image(CNUBOView::Right);
        return r;
    });
    const int result = m_runDialog ? m_runDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    const LinkCode r = Restore(dialog.Chosen(), dialog.ChosenImage(), dialog.ChosenSlots());
    CPaneCommands::ShowLinkError(r);
}

LinkCode CRestoreCommands::Restore(const SnapshotRecord &record, const MEMORYIMAGE &saved,
                                   std::vector<int> indexes)
{
    CPrinterLink *link = m_panes.Link();
    MEMORYIMAGE *right = m_view.Image(CNUBOView::Right);
    if (!link || !right)
        return LINK_FAILED;
    m_view.ActivateSide(CNUBOView::Right);
    if (m_view.CurrentKind() != record.nKind)
        m_view.SelectKind(record.nKind);

    CComMsg progress;
    progress.SetRange(2 * static_cast<int>(indexes.size()) + 2 * SlotCount(record.nKind));
    // The pane is brought up to date first, so that the snapshot and the comparison see what the
    // printer holds now.
    bool goOn = true;
    LinkCode r = m_panes.KeepSnapshot(CSnapshotKeeper::kRestore, indexes, progress, goOn);
    if (goOn)
        r = link->Open();
    if (goOn && r == LINK_OK) {
        progress.ShowNow();
        CWaitCursor wait;
        r = RestoreSnapshotSlots(*link, saved, *right, record.nKind, indexes, &progress);
        link->Close();
        r = m_panes.ReportAndReread(r, progress, 0);
    }
    progress.hide();
    m_view.FillRightList(-1);
    m_state.ResetUsableCounts();
    m_view.FillLeftList(-1);
    m_view.UpdateAddressBoxes();
    return r;
}

} // namespace nubo
