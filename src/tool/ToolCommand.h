#pragma once

// The shape every nubo-tool command has: the arguments after the command word, standard output and
// standard error; the result is the process's exit status.

#include <ostream>
#include <string>
#include <vector>

namespace nubo {

using ToolCommandFn = int (*)(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Exit statuses shared by the commands.
constexpr int kToolOk = 0;
constexpr int kToolFailed = 1;   // the command ran and failed (a damaged file, a missing slot …)
constexpr int kToolBadUsage = 2; // the command line itself was wrong

} // namespace nubo
