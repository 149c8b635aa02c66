#include "CRestoreCommands.h"

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "link/CComMsg.h"
#include "link/CPrinterKindRead.h"
#include "link/CPrinterLink.h"
#include "link/CWaitCursor.h"
#include "safety/SnapshotRestore.h"
#include "view/CNUBOView.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"
#include "view/CRestoreDlg.h"

namespace nubo {

CRestoreCommands::CRestoreCommands(CNUBOView &view, AppState &state, CPaneCommands &panes)
    : m_view(view), m_state(state), m_panes(panes)
{
}

void CRestoreCommands::Install()
{
    m_view.Register({.id = ID_FILE_RESTORE_PRINTER,
                     .textId = IDS_MENU_RESTORE_PRINTER,
                     .enabled = [this]() { return m_view.RightIsPrinter(); },
                     .action = [this]() { RestorePrinter(); }});
}

void CRestoreCommands::RestorePrinter()
{
    // The snapshots are those of the current printer: with several answering and none chosen yet, the
    // user names it first.
    if (m_state.m_strPrinterName.empty() && m_panes.FindCurrentPrinter() == LINK_SEVERAL_CONNECTED) {
        CPaneCommands::ShowLinkError(LINK_SEVERAL_CONNECTED);
        return;
    }
    const CSnapshotStore store = m_panes.Snapshots().Store();
    CRestoreDlg dialog(store, m_state.m_strPrinterName, m_view.window());
    if (!dialog.HasSnapshots()) {
        GetPrompter().Ask(FormatString(IDS_NO_SNAPSHOTS, {m_state.m_strPrinterName}), PromptButtons::Ok,
                          PromptIcon::Information);
        return;
    }
    // The restore question tells the slots changed since the snapshot's batch by what the printer holds now.
    dialog.SetPrinterReader([this](int kind, const MEMORYIMAGE *&printer) {
        m_view.ActivateSide(CNUBOView::Right);
        if (m_view.CurrentKind() != kind)
            m_view.SelectKind(kind);
        return ReadForQuestion(printer);
    });
    const int result = m_runDialog ? m_runDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    const LinkCode r = Restore(dialog.Chosen(), dialog.ChosenImage(), dialog.ChosenSlots());
    CPaneCommands::ShowLinkError(r);
}

LinkCode CRestoreCommands::ReadForQuestion(const MEMORYIMAGE *&printer)
{
    CPrinterLink *link = m_panes.Link();
    if (!link)
        return LINK_FAILED;
    // Read into an image of its own: a read that fails leaves the pane as it was, and the restore reads
    // again in its own session.
    m_pReadForQuestion = std::make_unique<MEMORYIMAGE>();
    InitImage(*m_pReadForQuestion);
    const CPrinterKindRead::Result read = CPrinterKindRead::Run(*link, *m_pReadForQuestion);
    if (!read.bOpened)
        return read.code;
    const LinkCode r = read.code;
    printer = m_pReadForQuestion.get();
    // A complete read also brings the printer pane up to date, so that it shows what the question is
    // about, whatever is answered.
    MEMORYIMAGE *right = m_view.Image(CNUBOView::Right);
    if (r == LINK_OK && right && m_view.RightIsPrinter()) {
        const CPaneChange change(m_view, CNUBOView::Right);
        TakeTable(*right, *m_pReadForQuestion, m_view.CurrentKind());
        printer = right;
    }
    return r;
}

LinkCode CRestoreCommands::Restore(const SnapshotRecord &record, const MEMORYIMAGE &saved,
                                   std::vector<int> indexes)
{
    if (!m_panes.Link())
        return LINK_FAILED;
    m_view.ActivateSide(CNUBOView::Right);
    if (m_view.CurrentKind() != record.nKind)
        m_view.SelectKind(record.nKind);

    CComMsg progress;
    // The slots are compared with what the printer holds when the batch begins, read in its session.
    LinkCode r = LINK_OK;
    {
        const CPaneChange change(m_view, CNUBOView::Right);
        if (m_panes.BeginPrinterBatch(CSnapshotKeeper::kRestore, indexes, progress, r)) {
            CWaitCursor wait;
            static_cast<void>(m_panes.RunPrinterStep([&](CPrinterLink &link, MEMORYIMAGE &current) {
                return RestoreSnapshotSlots(link, saved, current, record.nKind, indexes, &progress);
            }));
            r = m_panes.EndPrinterBatch(progress);
        }
        progress.hide();
    }
    m_view.ResetUsableCounts();
    return r;
}

} // namespace nubo
