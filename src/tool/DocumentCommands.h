#pragma once

// nubo-tool commands on document files. Each takes the arguments after its command word.
//
//   dump FILE.zvd
//     Prints one JSON object: {"result":0,"path":…,"tables":{"file":[…],"address":[…],"name":[…],
//     "glyph":[…]}}, each table listing its present slots in slot order as {"slot":<1-based>,
//     "group":…,"length":…,"data":"<lower-case hex>","caption":…,"preview":[…]}, glyph slots with
//     "sizes":<size mask> added. A file that does not load prints {"result":<code>,"message":…}
//     and exits 1.
//   resave IN.zvd OUT.zvd
//     Loads a file and saves it again through the program's writer.
//   glyph FILE.zvd --slot N [--size 16|24|30|32|36|40|48]
//     Prints the upright glyph of that size (48 when not given), one line per row, "#" for a set dot
//     and "." for a clear one.
//
// Failures print the program's message on standard error and exit 1; a wrong command line exits 2.

#include "ToolCommand.h"

namespace nubo {

int RunDump(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunResave(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
int RunGlyph(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
