/*
 * Turns command words into display texts, opens the store of the current printer's snapshots, and
 * asks the user whether a batch may go on when no snapshot could be kept.
 */
#include "CSnapshotKeeper.h"

#include "app/AppState.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "link/CBatchWorker.h"
#include "model/FileErrors.h"
#include "safety/SnapshotLimits.h"

namespace nubo {

namespace {

constexpr std::pair<const char *, int> kCommandTexts[] = {
    {CSnapshotKeeper::kDelete, IDS_SNAPSHOT_DELETE},   {CSnapshotKeeper::kTransfer, IDS_SNAPSHOT_TRANSFER},
    {CSnapshotKeeper::kPaste, IDS_SNAPSHOT_PASTE},     {CSnapshotKeeper::kMove, IDS_SNAPSHOT_MOVE},
    {CSnapshotKeeper::kGlyph, IDS_SNAPSHOT_GLYPH},     {CSnapshotKeeper::kWrite, IDS_SNAPSHOT_WRITE},
    {CSnapshotKeeper::kRestore, IDS_SNAPSHOT_RESTORE}, {CSnapshotKeeper::kEdit, IDS_SNAPSHOT_EDIT},
};

} // namespace

CSnapshotKeeper::CSnapshotKeeper(AppState &state) : m_state(state), m_limits(ReadSnapshotLimits()) {}

std::string CSnapshotKeeper::CommandText(const std::string &command)
{
    // The std::string comparison is by content, so words read from a stored record match as well
    // as the constants.
    for (const auto &[word, id] : kCommandTexts) {
        if (command == word)
            return LoadString(id);
    }
    return command;
}

CSnapshotStore CSnapshotKeeper::Store() const
{
    // Made anew on each call from the present work folder and printer name, so callers ask again
    // after either changes.
    return CSnapshotStore(m_state.m_strWorkDir, m_state.m_strPrinterName, m_clock, m_limits);
}

// The lambda's answer is this method's return value, so the worker waits for the user, and the
// captured references stay valid meanwhile.
bool CSnapshotKeeper::GoOnWithoutSnapshot(FileResult why, const std::string &folder)
{
    // Asked by a batch on its worker thread: the question itself is the window thread's.
    return CBatchWorker::OnWindowThread([&]() {
        return GetPrompter().AskYesNo(ReportFileError(why, true, folder) + "\n\n" +
                                          LoadString(IDS_GO_ON_WITHOUT_SNAPSHOT),
                                      PromptIcon::Exclamation);
    });
}

} // namespace nubo
