#include "EntryGroupName.h"

#include <string>

namespace nubo {

namespace {

// The group name an entry of group number `group` carries; empty for an entry of another group.
std::string GroupNameOf(const MEMORYENTRY &entry, uint16_t group)
{
    if (entry.nLength == 0 || entry.wGroup != group)
        return {};
    const PayloadView payload = entry.Payload();
    const PayloadPos pos = GetGroupText(payload);
    return pos ? StringAt(payload, *pos) : std::string();
}

} // namespace

void TakeGroupName(MEMORYENTRY &built, const MEMORYIMAGE &image, int kind, int slot)
{
    if (built.wGroup == 0)
        return;
    std::string name;
    if (const MEMORYENTRY *own = GetEntry(image, kind, slot))
        name = GroupNameOf(*own, built.wGroup);
    for (const MEMORYENTRY &entry : Table(image, kind)) {
        if (!name.empty())
            break;
        name = GroupNameOf(entry, built.wGroup);
    }
    if (!name.empty())
        SetGroupName(built, name);
}

} // namespace nubo
