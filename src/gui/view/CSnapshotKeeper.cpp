#include "CSnapshotKeeper.h"

#include "app/AppState.h"
#include "app/Prompter.h"
#include "app/StringTable.h"
#include "link/CBatchWorker.h"
#include "model/FileErrors.h"
#include "safety/SnapshotLimits.h"

namespace nubo {

namespace {

constexpr int kGoOnWithoutSnapshotId = 5001;

constexpr std::pair<const char *, int> kCommandTexts[] = {
    {CSnapshotKeeper::kDelete, 5002},  {CSnapshotKeeper::kTransfer, 5003}, {CSnapshotKeeper::kPaste, 5004},
    {CSnapshotKeeper::kMove, 5005},    {CSnapshotKeeper::kGlyph, 5006},    {CSnapshotKeeper::kWrite, 5007},
    {CSnapshotKeeper::kRestore, 5008},
};

} // namespace

CSnapshotKeeper::CSnapshotKeeper(AppState &state) : m_state(state), m_limits(ReadSnapshotLimits()) {}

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
    return CSnapshotStore(m_state.m_strWorkDir, m_state.m_strPrinterName, m_clock, m_limits);
}

bool CSnapshotKeeper::GoOnWithoutSnapshot(FileResult why, const std::string &folder)
{
    // Asked by a batch on its worker thread: the question itself is the window thread's.
    return CBatchWorker::OnWindowThread([&]() {
        return GetPrompter().AskYesNo(ReportFileError(why, true, folder) + "\n\n" +
                                          LoadString(kGoOnWithoutSnapshotId),
                                      PromptIcon::Exclamation);
    });
}

} // namespace nubo
