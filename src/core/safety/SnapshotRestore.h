#pragma once

// Putting slots of a snapshot back on the printer, and the comparison of entries it and the snapshot
// store share.

#include "link/LinkErrorText.h"
#include "link/LinkProgress.h"
#include "model/MemoryImage.h"

#include <vector>

namespace nubo {

class CPrinterLink;

// True when both slots are empty, or both hold the same group and payload bytes.
bool SameEntry(const MEMORYENTRY &a, const MEMORYENTRY &b);
// True when every slot of the kind is the same in both images.
bool SameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b, int kind);

// Over an open link whose current kind is kind: makes each listed slot (0-based) of the printer hold
// what it holds in saved. current is what the printer holds of the kind now. A slot that already holds
// the saved entry is left alone; a used slot that differs is deleted first (the printer never overwrites
// a name slot), then the saved entries are written through the link's write path. A slot that is
// empty in saved is only deleted. Stops at the first error; slots then lists the slots changed.
LinkCode RestoreSnapshotSlots(CPrinterLink &link, const MEMORYIMAGE &saved, const MEMORYIMAGE &current,
                              int kind, std::vector<int> &indexes, LinkProgress *progress);

} // namespace nubo
