#pragma once

// Address and name entries as plain text for other programs: what a spreadsheet takes as one row an
// entry and one cell a field, and a mail as one line an entry. Text coming back the other way is read
// by CListImportPreview::ReadText, by the rules of a list import.

#include "model/MemoryImage.h"

#include <string>
#include <vector>

namespace nubo {

// The present entries among `entries` (address or name entries of `kind`), in their order, as UTF-8
// text: one line an entry, each ended by a line feed, the fields in the column order of the list files
// separated by TAB, each field's text as the entry lists show it. Those texts hold double-byte
// characters and blanks only, so no field needs quotes. Empty for another kind.
std::string EntriesToClipboardText(const std::vector<const MEMORYENTRY *> &entries, int kind);

} // namespace nubo
