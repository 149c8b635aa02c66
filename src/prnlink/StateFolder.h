#pragma once

// Where the emulated printers keep their memories and knobs: the folder named by StateDirectory= in the
// [Spooler] section of the spooler INI that NUBO_SPOOLER=ini:<path> selects, or else
// <work folder>/printers. The folder is created (mode 0700) when it is missing.

#include <string>

namespace nubo::prnlink {

// The state folder, or empty when none can be found or made.
std::string ResolveStateFolder();

} // namespace nubo::prnlink
