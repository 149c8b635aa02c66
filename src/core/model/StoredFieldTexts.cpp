/*
 * Brings a field list to the fixed count of its kind, cutting extra fields, and puts in a blank
 * where the deciding texts are empty.
 */
#include "StoredFieldTexts.h"

#include "MemoryImage.h"

#include <algorithm>

namespace nubo {

std::vector<std::string> StoredFieldTexts(int kind, std::vector<std::string> fields)
{
    const bool address = kind == DATAKIND_ADDRESS;
    fields.resize(address ? kAddressFieldCount : kNameFieldCount);
    // A name with text only in fields 2 or 3 still counts as blank.
    const bool blank = address ? std::all_of(fields.begin(), fields.end(),
                                             [](const std::string &f) { return f.empty(); })
                               : fields[0].empty() && fields[1].empty();
    if (blank)
        fields[address ? 1 : 0] = std::string{char(kHalfBlankLead), char(kHalfBlankTrail)};
    return fields;
}

} // namespace nubo
