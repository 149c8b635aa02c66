#pragma once

// The group name an edited entry keeps. The entry builder, like a list import, writes an entry without
// a group name; an entry edited in place would lose the name its group carries, and written to the
// printer it would take that name away from the whole group.

#include "model/MemoryImage.h"

namespace nubo {

// Gives `built`, an entry built for `slot` of `kind` in `image`, the group name its group number
// carries there: the name of the entry the slot holds when that has the same group number, else the
// name of the first other entry of the group. Group 0, and a group no entry names, stay without one.
void TakeGroupName(MEMORYENTRY &built, const MEMORYIMAGE &image, int kind, int slot);

} // namespace nubo
