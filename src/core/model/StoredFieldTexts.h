#pragma once

// The field texts an address or name record stores for the texts it is built from.

#include <string>
#include <vector>

namespace nubo {

// All fields of an address or name record (kind DATAKIND_ADDRESS or DATAKIND_NAME), missing ones
// empty; an address without any text, or a name without surname and given name, gets the printer's
// half-width blank in address line 1 or the surname, so that the slot still holds a record.
std::vector<std::string> StoredFieldTexts(int kind, std::vector<std::string> fields);

} // namespace nubo
