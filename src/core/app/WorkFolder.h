#pragma once

// The program's work folder, <data home>/ZENKOR/NUBO: the request and answer files of the printer link
// live there, and so do the old bytes of a file that is being rewritten in place.

#include <string>

namespace nubo {

// Makes sure the work folder exists (each missing folder on the way made with mode 0700) and returns
// it without a trailing '/'; empty when there is no data home or a folder cannot be made.
std::string MakeWorkFolder();
// Where the work goes when MakeWorkFolder cannot make it: a folder of the user's own (mode 0700) in the
// temporary folder, "nubo-work-<uid>", or a new "nubo-work-<uid>-XXXXXX" when that name is taken by a
// folder that is not the user's private one. Empty when none can be made.
std::string MakePrivateWorkFolder();

} // namespace nubo
