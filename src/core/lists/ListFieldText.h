#pragma once

// The display texts of the fields of an address or name entry, as a list file writes them: the
// printer's blank codes come out as blanks and undisplayable codes as "■".

#include "model/MemoryImage.h"

#include <string>

namespace nubo {

// The display text (code page 932) of field `index` of an entry's payload; empty when the field
// does not exist. The walk stays inside the payload.
std::string GetListFieldText(PayloadView payload, int index);

} // namespace nubo
