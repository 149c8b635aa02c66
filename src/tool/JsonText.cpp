#include "JsonText.h"

#include <cstdint>

namespace nubo {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\\ufffd";

// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    const uint8_t b = byte(i);
    size_t len = 0;
    uint32_t cp = 0;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07u;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF)
        return 0;
    return len;
}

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
    size_t i = 0;
    while (i < text.size()) {
        const size_t len = Utf8SequenceLength(text, i);
        if (len == 0) {
            out << kReplacement;
            ++i;
        } else if (len == 1) {
            WriteEscapedByte(out, uint8_t(text[i]));
            ++i;
        } else {
            out << text.substr(i, len);
            i += len;
        }
    }
    out << '"';
}

} // namespace nubo
