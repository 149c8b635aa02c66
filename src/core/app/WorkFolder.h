#pragma once

// The program's work folder, <data home>/ZENKOR/NUBO: the request and answer files of the printer link
// live there, and so do the old bytes of a file that is being rewritten in place.

#include <string>

namespace nubo {

// Makes sure the work folder exists (each missing folder on the way made with mode 0700) and returns
// it without a trailing '/'; empty when there is no data home or a folder cannot be made.
std::string MakeWorkFolder();

} // namespace nubo
