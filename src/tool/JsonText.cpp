/*
 * Turns arbitrary bytes into one quoted JSON string, character by character, with a replacement
 * for invalid UTF-8.
 */
#include "JsonText.h"

#include "app/Utf8Text.h"

#include <cstdint>

namespace nubo {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\\ufffd";

void WriteEscapedByte(std::ostream &out, uint8_t b)
{
    switch (b) {
    case '"':
        out << "\\\"";
        break;
    case '\\':
        out << "\\\\";
        break;
    case '\b':
        out << "\\b";
        break;
    case '\f':
        out << "\\f";
        break;
    case '\n':
        out << "\\n";
        break;
    case '\r':
        out << "\\r";
        break;
    case '\t':
        out << "\\t";
        break;
    default:
        if (b < 0x20)
            out << "\\u00" << kHex[b >> 4] << kHex[b & 0x0F];
        else
            out << char(b);
    }
}

} // namespace

void WriteJsonString(std::ostream &out, std::string_view text)
{
    out << '"';
    // The step is ch.length, so the loop ends only if NextUtf8Char gives at least 1 for invalid
    // bytes too.
    for (size_t i = 0; i < text.size();) {
        const Utf8Char ch = NextUtf8Char(text, i);
        if (!ch.valid)
            out << kReplacement;
        else if (ch.length == 1)
            WriteEscapedByte(out, uint8_t(text[i]));
        else
            out << text.substr(i, ch.length);
        i += ch.length;
    }
    out << '"';
}

} // namespace nubo
