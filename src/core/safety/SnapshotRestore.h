#pragma once

// Putting slots of a snapshot back on the printer, and the comparison of entries it and the snapshot
// store share.

#include "link/LinkErrorText.h"
#include "link/LinkProgress.h"
#include "model/MemoryImage.h"
#include "safety/SnapshotIndex.h"

#include <cstdint>

#include <vector>

namespace nubo {

class CPrinterLink;

// True when both slots are empty, or both hold the same group and payload bytes.
bool SameEntry(const MEMORYENTRY &a, const MEMORYENTRY &b);
// True when every slot of the kind is the same in both images.
bool SameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b, int kind);
// A hash of what SameEntry compares: equal entries have equal hashes.
uint64_t EntryHash(const MEMORYENTRY &entry);

// Of the listed slots (0-based), those whose entry in current differs both from the snapshot (saved)
// and from what the snapshot's batch left there: changed by something else since. For a slot the
// batch did not change, what it left is the snapshot's entry; for a slot it changed, the record's
// leftBehind tells, and a slot it has no item for (not read back after the batch) is not named.
std::vector<int> ChangedSinceSlots(const SnapshotRecord &record, const MEMORYIMAGE &saved,
                                   const MEMORYIMAGE &current, const std::vector<int> &indexes);

// Over an open link whose current kind is kind: makes each listed slot (0-based) of the printer hold
// what it holds in saved. current is what the printer holds of the kind now. A slot that already holds
// the saved entry is left alone. Slot by slot, so that at most one slot is ever in between: a used slot
// that differs is deleted (the printer never overwrites a name slot), then the saved entry is written
// through the link's write path, before the next slot. A slot that is empty in saved is only deleted.
// Stops at the first error; slots then lists the slots changed.
LinkCode RestoreSnapshotSlots(CPrinterLink &link, const MEMORYIMAGE &saved, const MEMORYIMAGE &current,
                              int kind, std::vector<int> &indexes, LinkProgress *progress);

} // namespace nubo
