#pragma once

// Which spooler the program talks to. The choice is a text:
//   "ini:<path>"   the local INI spooler described by the file at <path> (CIniSpooler)
//   "cups" or ""   CUPS (CCupsSpooler)
// The environment variable NUBO_SPOOLER, when set and not empty, wins over the setting
// ("Printer"/"Spooler") that the caller passes.

#include "Spooler.h"

#include <memory>
#include <string>

namespace nubo {

inline constexpr const char *kSpoolerEnvironment = "NUBO_SPOOLER";
inline constexpr const char *kIniSpoolerPrefix = "ini:";

// NUBO_SPOOLER when set, else the setting.
std::string SpoolerChoice(const std::string &setting);

// The spooler for a choice (as SpoolerChoice gives it); an unknown choice gives an INI spooler without a
// file, which lists no printers. When an INI spooler is chosen, NUBO_SPOOLER is set to the choice as
// well, so that the emulated printer library in this process reads the same file. programDir finds the
// driver directory for CUPS (DefaultDriverDirectory).
std::unique_ptr<Spooler> MakeSpooler(const std::string &choice, const std::string &programDir);

// The driver directory for CUPS: NUBO_DRIVER_DIR when set; else <programDir>/driver when it holds the
// library; else <programDir>/../driver (the layout of the build tree) when that does; else
// <programDir>/driver.
std::string DefaultDriverDirectory(const std::string &programDir);

} // namespace nubo
