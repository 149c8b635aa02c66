#pragma once

// Before a batch writes or deletes printer indexes, the printer pane's entries of the kind (what the
// printer held when it was last read) are kept as a snapshot of the current printer in the work folder.
// When that fails, the file message says why and the user chooses whether to go on without one. After the
// batch's read-back the snapshot keeps only the slots the batch really changed.

#include "model/MemoryImage.h"
#include "safety/CSnapshotStore.h"

#include <optional>
#include <string>
#include <vector>

namespace nubo {

class AppState;

class CSnapshotKeeper {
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
    // The text shown for a command word ("削除" …); the word itself when it has none.
    static std::string CommandText(const std::string &command);

    // True to go on with the batch: the snapshot was kept, there is no printer to keep one for, or it
    // could not be kept and the user answered that the batch goes on without it.
    bool KeepBeforeBatch(const MEMORYIMAGE &printer, int kind, const char *command,
                         const std::vector<int> &indexes);
    // After the printer's kind was read back following a batch: the batch's snapshot keeps only the
    // slots that really changed (none: no entry of its own). A read that failed leaves it as it is.
    void SettleAfterRead(const MEMORYIMAGE &printer, bool readOk);
    // The current printer's snapshots.
    CSnapshotStore Store() const;
    // Tests set the time the snapshots record.
    void SetClock(CSnapshotStore::Clock clock) { m_clock = std::move(clock); }

private:
    AppState &m_state;
    CSnapshotStore::Clock m_clock;
    std::optional<SnapshotTaken> m_pending; // the snapshot of the batch whose read-back is still to come
};

} // namespace nubo
