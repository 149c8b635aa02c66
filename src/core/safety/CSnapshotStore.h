#pragma once

// The snapshots of one printer: before a batch writes or deletes printer slots, the printer's entries of
// the kind as the program last knew them are kept as an ordinary document in the work folder,
// <work folder>/snapshots/<printer>/<id>.zvd, listed in index.txt beside them (SnapshotIndex.h). Both
// are written through CReplacementFile, so a failed snapshot leaves the earlier ones whole.
//
// Kept are the newest snapshots and the younger ones within the bounds of SnapshotLimits.h; the others
// are removed quietly, oldest first, when a snapshot is taken. A snapshot whose entries equal those of the
// newest one is not written again: the newest one then also names the new batch's slots.
//
// The index is changed only under the folder's lock (CFolderLock), so that programs keeping snapshots
// of the same printer at the same time never lose or damage each other's records. A new snapshot's id
// is above every id listed and every numbered file in the folder, so no file is ever written over.

#include "model/FileErrors.h"
#include "model/MemoryImage.h"
#include "safety/SnapshotIndex.h"
#include "safety/SnapshotLimits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nubo {

// What Take did for a batch, for Settle after it.
struct SnapshotTaken {
    SnapshotRecord record;         // the record that stands for the batch
    bool bNew = false;             // a snapshot of its own (else the newest one, whose entries were the same)
    std::vector<int> earlierSlots; // the slots the record named before this batch
    std::vector<int> batchSlots;   // the slots the batch was to change
};

class CSnapshotStore {
public:
    // Seconds since the epoch; tests set their own.
    using Clock = std::function<int64_t()>;
    CSnapshotStore(const std::string &workFolder, const std::string &printerName, Clock clock = {},
                   SnapshotLimits limits = {});

    // The printer name as one folder name: '%', '/' and a leading '.' are written as %25, %2F and %2E,
    // so that different names stay different and none leaves the snapshots folder.
    static std::string FolderNameOf(const std::string &printerName);

    // True when path names a file in the snapshots folder of any printer of the work folder.
    static bool IsSnapshotFile(const std::string &workFolder, const std::string &path);

    const std::string &Folder() const { return m_strFolder; }
    std::string PathOf(int id) const;

    // The snapshots, oldest first (none when there is no index yet).
    std::vector<SnapshotRecord> List() const;
    // The record of a snapshot; false when the index has none with that id.
    bool Find(int id, SnapshotRecord &record) const;

    // Keeps the kind's entries of image before a batch of command that changes slots (0-based). On
    // success taken holds the record that now stands for the batch. A file failure is returned with
    // its code, and nothing of the snapshot is left behind; FILE_NO_ID_LEFT when every id is taken.
    FileResult Take(const MEMORYIMAGE &image, int kind, const std::string &command,
                    const std::vector<int> &indexes, SnapshotTaken *taken = nullptr);
    // After the batch Take was called for: of the batch's slots, the record keeps those whose entry in
    // after (what the printer holds now) differs from the snapshot's. A snapshot of its own that then
    // names no slot is removed with its file, so a batch that changed nothing leaves no entry. The
    // record also keeps what after holds in the slots it names (SnapshotRecord::leftBehind).
    FileResult Settle(const SnapshotTaken &taken, const MEMORYIMAGE &after);
    // True when the snapshot's file still holds the bytes the index recorded when it was written: a
    // snapshot opened as a document and changed since must not be written back to the printer.
    bool IsIntact(const SnapshotRecord &record) const;
    // Loads a snapshot's document into image.
    FileResult Load(int id, MEMORYIMAGE &image) const;

private:
    std::string IndexPath() const;
    FileResult WriteIndex(const std::vector<SnapshotRecord> &records) const;
    // The result a failed write of a snapshot's file reports.
    FileResult WhyNotWritten(FileResult r) const;
    bool SameAsSnapshot(const SnapshotRecord &record, const MEMORYIMAGE &image, int kind) const;
    void Prune(std::vector<SnapshotRecord> &records, int64_t now) const;
    // The id of a new snapshot; none when no id up to the bound is left.
    std::optional<int> NextId(const std::vector<SnapshotRecord> &records) const;

    std::string m_strFolder;
    Clock m_clock;
    SnapshotLimits m_limits;
};

} // namespace nubo
