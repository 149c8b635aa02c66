/*
 * Compares entries and images of printer memory and puts chosen slots of a saved image back.
 * RestoreSnapshotSlots compares and deletes slot by slot, collecting the slots to write, and then
 * hands those to the link in one call. The caller's slot list is both input and result, so it is
 * replaced on failure too.
 */
#include "safety/SnapshotRestore.h"

#include "link/CPrinterLink.h"

#include <algorithm>

namespace nubo {

bool SameEntry(const MEMORYENTRY &a, const MEMORYENTRY &b)
{
    if ((a.bPresent != 0) != (b.bPresent != 0))
        return false;
    // Both sides agree on presence here, so testing one is enough; the group and payload of empty
    // slots are not compared.
    if (!a.bPresent)
        return true;
    const PayloadView x = a.Payload();
    const PayloadView y = b.Payload();
    return a.wGroup == b.wGroup && std::equal(x.begin(), x.end(), y.begin(), y.end());
}

bool SameEntries(const MEMORYIMAGE &a, const MEMORYIMAGE &b, int kind)
{
    const auto left = Table(a, kind);
    const auto right = Table(b, kind);
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const MEMORYENTRY &x, const MEMORYENTRY &y) { return SameEntry(x, y); });
}

LinkCode RestoreSnapshotSlots(CPrinterLink &link, const MEMORYIMAGE &saved, const MEMORYIMAGE &current,
                              int kind, std::vector<int> &slots, LinkProgress *progress)
{
    std::vector<int> changed;
    std::vector<int> writes;
    LinkCode r = LINK_OK;
    for (int slot : slots) {
        const MEMORYENTRY *was = GetEntry(saved, kind, slot);
        const MEMORYENTRY *now = GetEntry(current, kind, slot);
        if (!was || !now) {
            r = LINK_FAILED;
            break;
        }
        if (SameEntry(*was, *now))
            continue;
        if (now->bPresent) {
            r = link.DeleteEntry(slot);
            if (r != LINK_OK)
                break;
            if (progress)
                progress->Step();
            changed.push_back(slot);
        }
        if (was->bPresent)
            writes.push_back(slot);
    }
    if (r == LINK_OK && !writes.empty()) {
        r = link.WriteEntries(writes, saved, nullptr, progress);
        changed.insert(changed.end(), writes.begin(), writes.end());
    }
    // A used slot whose content differs can be in both lists: deleting 3 and 5 and writing 5 and 7
    // gives 3, 5, 7. Sorting comes first because unique drops only adjacent repeats.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    slots = std::move(changed);
    return r;
}

} // namespace nubo
