#include "EntryClipboardText.h"

#include "model/Cp932Codec.h"
#include "model/EntryText.h"

namespace nubo {

std::string EntriesToClipboardText(const std::vector<const MEMORYENTRY *> &entries, int kind)
{
    const int fields = kind == DATAKIND_ADDRESS ? kAddressFieldCount
                       : kind == DATAKIND_NAME  ? kNameFieldCount
                                                : 0;
    std::string text;
    for (const MEMORYENTRY *entry : entries) {
        if (fields == 0 || !entry || !entry->bPresent)
            continue;
        for (int f = 0; f < fields; ++f)
            text += (f > 0 ? "\t" : "") + Cp932ToUtf8(GetFieldText(*entry, f));
        text += '\n';
    }
    return text;
}

} // namespace nubo
