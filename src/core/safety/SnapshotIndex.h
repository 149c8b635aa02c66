#pragma once

// The index of a printer's snapshots: one line per snapshot, oldest first, as tab-separated fields
//
//   id  time  command  kind  slots
//
// id a number that grows with every snapshot of the printer, time in seconds since the epoch, command
// the word of the batch that followed ("delete", "transfer", "paste", "move", "glyph", "write",
// "restore"), kind the data kind's number and slots the 1-based slots the batch changed, comma
// separated, or "-" for none. Lines that do not read that way are left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

struct SnapshotRecord {
    int nId = 0;
    int64_t nTime = 0;
    std::string strCommand;
    int nKind = 0;
    std::vector<int> changedSlots; // 0-based slot indices, ascending
};

// The records of an index text, in the order of its lines.
std::vector<SnapshotRecord> ParseSnapshotIndex(std::string_view text);
// The index text of the records.
std::string FormatSnapshotIndex(const std::vector<SnapshotRecord> &records);
// "3,7" for the 0-based slots {2, 6}; "-" for none.
std::string SnapshotSlotText(const std::vector<int> &indexes);

} // namespace nubo
