/*
 * Guards a batch by taking a snapshot through CSnapshotStore and remembering it in m_pending until
 * the read-back. KeepBeforeBatch decides whether the batch may go on; SettleAfterRead uses up what
 * it left behind, so the two calls belong in that order around a batch. Store builds a new store
 * object on each call, so it follows the work folder and printer name held in AppState.
 */
#include "CSnapshotKeeper.h"

#include "app/AppState.h"
#include "app/Prompter.h"
#include "app/StringTable.h"
#include "model/FileErrors.h"

#include <utility>

namespace nubo {

namespace {

constexpr int kGoOnWithoutSnapshotId = 5001;

constexpr std::pair<const char *, int> kCommandTexts[] = {
    {CSnapshotKeeper::kDelete, 5002},  {CSnapshotKeeper::kTransfer, 5003}, {CSnapshotKeeper::kPaste, 5004},
    {CSnapshotKeeper::kMove, 5005},    {CSnapshotKeeper::kGlyph, 5006},    {CSnapshotKeeper::kWrite, 5007},
    {CSnapshotKeeper::kRestore, 5008},
};

} // namespace

CSnapshotKeeper::CSnapshotKeeper(AppState &state) : m_state(state) {}

std::string CSnapshotKeeper::CommandText(const std::string &command)
{
    for (const auto &[word, id] : kCommandTexts) {
        if (command == word)
            return LoadString(id);
    }
    return command;
}

CSnapshotStore CSnapshotKeeper::Store() const
{
    return CSnapshotStore(m_state.m_strWorkDir, m_state.m_strPrinterName, m_clock);
}

bool CSnapshotKeeper::KeepBeforeBatch(const MEMORYIMAGE &printer, int kind, const char *command,
                                      const std::vector<int> &indexes)
{
    // Without a known printer nothing has been read from one, and the batch cannot reach one either.
    if (m_state.m_strPrinterName.empty())
        return true;
    // Dropped before the new attempt, so that a failed one leaves no older snapshot to be settled
    // by mistake.
    m_pending.reset();
    // Stays as it is when no work folder is set, which then leads to the question below like a
    // failed Take.
    FileResult r = FILE_FOLDER_FAILED;
    SnapshotTaken taken;
    if (!m_state.m_strWorkDir.empty())
        r = Store().Take(printer, kind, command, indexes, &taken);
    if (r == FILE_OK) {
        m_pending = std::move(taken);
        return true;
    }
    return GetPrompter().AskYesNo(ReportFileError(r, true, Store().Folder()) + "\n\n" +
                                      LoadString(kGoOnWithoutSnapshotId),
                                  PromptIcon::Exclamation);
}

void CSnapshotKeeper::SettleAfterRead(const MEMORYIMAGE &printer, bool readOk)
{
    if (!m_pending)
        return;
    // Settling is tidying only: when it fails the snapshot keeps naming the slots the batch meant to change.
    if (readOk)
        static_cast<void>(Store().Settle(*m_pending, printer));
    // Cleared after a failed read too, so a later read-back cannot settle this snapshot.
    m_pending.reset();
}

} // namespace nubo
