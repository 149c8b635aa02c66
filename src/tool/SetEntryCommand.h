#pragma once

// nubo-tool set-entry: one address or name entry of a document edited in place.
//
//   set-entry FILE.zvd --kind address|name --slot N --field NAME=TEXT … [--group G] --out OUT.zvd
//     Sets the named fields of slot N (the other fields and the group stay as they were; an empty slot
//     gets a new entry), by the rules a list import applies to each column, and writes the document as
//     OUT.zvd. A field that breaks its rule prints the program's message with the field's column name
//     on standard error and exits 1, and nothing is written; so do a slot or a group out of range.
//     FILE.zvd changes only when --out names it.

#include "ToolCommand.h"

namespace nubo {

int RunSetEntry(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace nubo
