/*
 * Compares printer entries and brings slots back to what a snapshot holds. SameEntry is the shared
 * measure of equality, and EntryHash covers the same data, group and payload, so that an entry can
 * be compared with one known only by its hash. ChangedSinceSlots only reads; RestoreSnapshotSlots
 * changes the printer slot by slot and reports which slots it changed.
 */
#include "safety/SnapshotRestore.h"

#include "link/CPrinterLink.h"

#include <algorithm>
#include <string>

namespace nubo {

bool SameEntry(const MEMORYENTRY &a, const MEMORYENTRY &b)
{
    if ((a.bPresent != 0) != (b.bPresent != 0))
        return false;
    // Two absent entries are equal whatever their group and payload still hold.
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

uint64_t EntryHash(const MEMORYENTRY &entry)
{
    if (!entry.bPresent)
        return SnapshotHash({});
    const PayloadView payload = entry.Payload();
    // The group goes first, low byte first, 0x0102 as 02 01; these two bytes also keep a present
    // entry with no payload apart from an absent one.
    std::string bytes{char(entry.wGroup & 0xFF), char(entry.wGroup >> 8)};
    bytes.append(reinterpret_cast<const char *>(payload.data()), payload.size());
    return SnapshotHash(bytes);
}

std::vector<int> ChangedSinceSlots(const SnapshotRecord &record, const MEMORYIMAGE &saved,
                                   const MEMORYIMAGE &current, const std::vector<int> &slots)
{
    std::vector<int> changed;
    for (int slot : slots) {
        const MEMORYENTRY *was = GetEntry(saved, record.nKind, slot);
        const MEMORYENTRY *now = GetEntry(current, record.nKind, slot);
        if (!was || !now || SameEntry(*was, *now))
            continue;
        if (!std::binary_search(record.changedSlots.begin(), record.changedSlots.end(), slot)) {
            changed.push_back(slot);
            continue;
        }
        // The batch itself changed this slot, so a difference from the snapshot is expected; it
        // counts only when the entry also differs from what the batch left. With no hash kept the
        // slot is not reported.
        const auto left = std::find_if(record.leftBehind.begin(), record.leftBehind.end(),
                                       [slot](const auto &item) { return item.first == slot; });
        if (left != record.leftBehind.end() && left->second != EntryHash(*now))
            changed.push_back(slot);
    }
    return changed;
}

// On return slots holds the slots deleted or written, ascending, also when a failure ended the
// loop early. The current image must match the printer, since it decides whether a slot is skipped
// or deleted first.
LinkCode RestoreSnapshotSlots(CPrinterLink &link, const MEMORYIMAGE &saved, const MEMORYIMAGE &current,
                              int kind, std::vector<int> &slots, LinkProgress *progress)
{
    std::vector<int> changed;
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
        if (was->bPresent) {
            // Counted as changed also when the write fails: the printer may have stored it all the same.
            std::vector<int> one{slot};
            r = link.WriteEntries(one, saved, nullptr, progress);
            changed.push_back(slot);
            if (r != LINK_OK)
                break;
        }
    }
    // A replaced slot was added twice, once after its deletion and once after the write.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    slots = std::move(changed);
    return r;
}

} // namespace nubo
