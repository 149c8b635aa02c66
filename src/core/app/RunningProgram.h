#pragma once

// Where the running program's file is, from /proc/self/exe. The programs of NUBO are installed in one
// folder, so each finds the others beside itself.

#include <string>

namespace nubo {

// The full path of the running program's file; empty when /proc cannot tell.
std::string RunningProgramFile();

// The folder of that file (no '/' at the end except for the root); empty when it is unknown.
std::string RunningProgramFolder();

} // namespace nubo
