#pragma once

// The window's side of the printer snapshots: the words and texts of the batches, the current printer's
// store, and the question a batch asks when no snapshot could be kept (safety/CPrinterBatch.h runs the
// batches and keeps their snapshots): the file message says why, and the user chooses whether to go on
// without one.

#include "safety/CPrinterBatch.h"
#include "safety/CSnapshotStore.h"

#include <string>

namespace nubo {

class AppState;

class CSnapshotKeeper : public PrinterBatchQuestions {
public:
    explicit CSnapshotKeeper(AppState &state);

    // The words the snapshot index keeps for the batches.
    static constexpr const char *kDelete = "delete";
    static constexpr const char *kTransfer = "transfer";
    static constexpr const char *kPaste = "paste";
    static constexpr const char *kMove = "move";
    static constexpr const char *kGlyph = "glyph";
    static constexpr const char *kWrite = "write";
    static constexpr const char *kRestore = "restore";
    static constexpr const char *kEdit = "edit";
    // The text shown for a command word ("削除" …); the word itself when it has none.
    static std::string CommandText(const std::string &command);

    // Shows the file message and asks whether the batch goes on without a snapshot.
    bool GoOnWithoutSnapshot(FileResult why, const std::string &folder) override;
    // The current printer's snapshots.
    CSnapshotStore Store() const;
    // Tests set the time the snapshots record.
    void SetClock(CSnapshotStore::Clock clock) { m_clock = std::move(clock); }
    const CSnapshotStore::Clock &Clock() const { return m_clock; }
    // The bounds of the snapshots, as the user's profile sets them (read when the keeper is made).
    const SnapshotLimits &Limits() const { return m_limits; }

private:
    AppState &m_state;
    CSnapshotStore::Clock m_clock;
    SnapshotLimits m_limits;
};

} // namespace nubo
