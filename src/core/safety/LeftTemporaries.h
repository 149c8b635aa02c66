#pragma once

// The start-up clean-up of temporary files that killed runs of the program left behind (CTempFile):
// in the work folder, the emulated printers' state folder, every printer's snapshots folder and the
// temporary folder. Only the program's own temporaries that no live process holds and that are a
// minute old go; nothing else in those folders is touched.

#include <string>
#include <vector>

namespace nubo {

// The folders the start-up clean-up looks into, for the work folder and the spooler setting
// ("Printer"/"Spooler", which NUBO_SPOOLER overrides).
std::vector<std::string> TemporaryFolders(const std::string &workFolder, const std::string &spoolerSetting);

// Removes the left-behind temporaries of those folders; returns how many went.
int RemoveLeftTemporaries(const std::string &workFolder, const std::string &spoolerSetting);

} // namespace nubo
