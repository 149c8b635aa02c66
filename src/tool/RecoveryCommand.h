#pragma once

// nubo-tool recovery: the unsaved work that runs of the window program kept and left behind when they
// ended without a save (only records of processes that no longer run).
//
//   recovery list
//     Prints one JSON object: {"records":[{"id":…,"pane":"left"|"right","kind":…,"time":…,"path":…,
//     "untitled":…,"damaged":…},…]}.
//   recovery restore ID --out FILE.zvd
//     Writes the record's image as a document (the record stays). A damaged record is refused.
//   recovery discard ID
//     Removes the record and its image.

#include "ToolCommand.h"

namespace nubo {

int RunRecovery(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
