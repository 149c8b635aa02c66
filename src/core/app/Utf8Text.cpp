/*
 * Decodes UTF-8 and UTF-16 character by character and writes the other form, turning broken input
 * into U+FFFD rather than stopping. Loops over UTF-8 text step by the length NextUtf8Char returns,
 * which covers damaged bytes too. Nothing is kept between calls.
 */
#include "app/Utf8Text.h"

#include <algorithm>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace nubo {

namespace {

bool IsCharacter(char32_t cp)
{
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

void AppendUtf16(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        out.push_back(char16_t(U16_LEAD(cp)));
        out.push_back(char16_t(U16_TRAIL(cp)));
    }
}

} // namespace

Utf8Char NextUtf8Char(std::string_view text, size_t pos)
{
    // No sequence is longer than four bytes, so ICU only ever needs to see that many.
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data() + pos);
    // The cut to 4 also keeps the cast in range for very long texts. pos must lie inside the text,
    // since U8_NEXT reads a byte before it looks at length.
    const auto length = static_cast<int32_t>(std::min<size_t>(text.size() - pos, 4));
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    Utf8Char result;
    result.length = static_cast<size_t>(i);
    // U8_NEXT gives a negative c for bytes that are not well-formed, but i has still moved on: E2
    // 82 41 gives length 2, so the next call reads the 41.
    result.valid = c >= 0;
    result.codePoint = result.valid ? static_cast<char32_t>(c) : kReplacementCharacter;
    return result;
}

std::optional<char32_t> SingleUtf8Char(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    const Utf8Char ch = NextUtf8Char(text, 0);
    if (!ch.valid || ch.length != text.size())
        return std::nullopt;
    return ch.codePoint;
}

bool IsVariationSelector(char32_t cp)
{
    return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

size_t CountInvalidUtf8(std::string_view text)
{
    size_t invalid = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char ch = NextUtf8Char(text, pos);
        invalid += ch.valid ? 0 : 1;
        pos += ch.length;
    }
    return invalid;
}

void AppendUtf8(std::string &out, char32_t cp)
{
    // U8_APPEND_UNSAFE checks nothing, so bad values must be swapped first; this also catches the
    // lone surrogates that U16_NEXT hands to Utf16ToUtf8.
    if (!IsCharacter(cp))
        cp = kReplacementCharacter;
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(cp));
    out.append(reinterpret_cast<const char *>(buffer), static_cast<size_t>(n));
}

std::u16string Utf8ToUtf16(std::string_view text, size_t *invalid)
{
    std::u16string out;
    out.reserve(text.size());
    size_t bad = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char ch = NextUtf8Char(text, pos);
        bad += ch.valid ? 0 : 1;
        AppendUtf16(out, ch.codePoint);
        pos += ch.length;
    }
    if (invalid)
        *invalid = bad;
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // One unit takes at most 3 bytes; a surrogate pair takes 4 for its two.
    out.reserve(text.size() * 3);
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}

} // namespace nubo
