#pragma once

// The index of a printer's snapshots: one line per snapshot, oldest first, as tab-separated fields
//
//   id  time  command  kind  slots  size  hash  [left]
//
// id a number that grows with every snapshot of the printer, time in seconds since the epoch, command
// the word of the batch that followed ("delete", "transfer", "paste", "move", "glyph", "write",
// "restore"), kind the data kind's number and slots the 1-based slots the batch changed, comma
// separated, or "-" for none; size and hash (16 hex digits) those of the snapshot's file as it was
// written, so that a file changed since can be told. left, when known, is what the batch left in the
// slots it changed, as "slot:hash" items (1-based slot, EntryHash of the entry read back after the
// batch, 16 hex digits), comma separated; lines written before it was kept have seven fields. Lines
// that do not read that way are left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nubo {

struct SnapshotRecord {
    int nId = 0;
    int64_t nTime = 0;
    std::string strCommand;
    int nKind = 0;
    std::vector<int> changedSlots; // 0-based slot indices, ascending
    uint64_t nSize = 0;            // of the snapshot's file
    uint64_t nHash = 0;            // SnapshotHash of the snapshot's file
    // What the batch left in the slots it changed: (0-based slot, EntryHash), ascending by slot. A
    // changed slot without an item here was not read back after the batch.
    std::vector<std::pair<int, uint64_t>> leftBehind;
};

// The records of an index text, in the order of its lines.
std::vector<SnapshotRecord> ParseSnapshotIndex(std::string_view text);
// The index text of the records.
std::string FormatSnapshotIndex(const std::vector<SnapshotRecord> &records);
// The hash the index keeps of a snapshot file's bytes (64-bit FNV-1a).
uint64_t SnapshotHash(std::string_view bytes);
// "3,7" for the 0-based slots {2, 6}; "-" for none.
std::string SnapshotSlotText(const std::vector<int> &indexes);

} // namespace nubo
