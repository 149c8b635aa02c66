#pragma once

// nubo-tool sample: writes a small document with entries in every table, for the emulated printer's
// first memory, the screenshots and the journeys.
//
//   sample [--entries LIST] OUT.zvd
//     Without --entries: a few label files, addresses, names and one glyph (a heart). With it, the
//     entries named in LIST instead, one a line, UTF-8, fields separated by tabs:
//       file<TAB>SLOT<TAB>TITLE
//       address<TAB>SLOT<TAB>FIELD…   (up to 7 fields: postcode, address 1 and 2, company,
//                                       department, name, title)
//       name<TAB>SLOT<TAB>FIELD…      (up to 4 fields: family name, given name and their readings)
//       glyph<TAB>SLOT<TAB>READING    (drawn as the heart)
//     Slots are numbered from 1; empty lines are left out. The document is saved through the
//     program's writer, so a failed save leaves an existing OUT.zvd as it was.
//
// A bad LIST prints its line and the problem on standard error and exits 1, writing nothing; a wrong
// command line exits 2.

#include "ToolCommand.h"

namespace nubo {

int RunSample(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
