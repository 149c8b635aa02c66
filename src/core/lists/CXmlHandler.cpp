/*
 * Matches XML names by the part after the last colon, so "r:id" is found as "id"; the first
 * matching attribute wins.
 */
#include "CXmlHandler.h"

namespace nubo {

std::string_view LocalName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char *XmlAttr(const char **attrs, std::string_view localName)
{
    for (size_t i = 0; attrs && attrs[i] && attrs[i + 1]; i += 2) {
        if (LocalName(attrs[i]) == localName)
            return attrs[i + 1];
    }
    return nullptr;
}

} // namespace nubo
