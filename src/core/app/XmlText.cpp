/*
 * Copies text byte by byte, replacing markup characters with entities and dropping control bytes
 * below 0x20 except tab.
 */
#include "app/XmlText.h"

namespace nubo {

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up pass the 0x20 test; as signed char they would
        // be negative and dropped.
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (b >= 0x20 || c == '\t')
                out += c;
        }
    }
    return out;
}

} // namespace nubo
