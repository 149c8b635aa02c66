#pragma once

// Reading and writing UTF-8, one policy everywhere: a sequence that is not well-formed (a stray
// continuation byte, a lead byte cut short, an overlong form, a surrogate, a value past U+10FFFF)
// stands for one U+FFFD. A cut-short sequence is one U+FFFD for the bytes it has; bytes that can never
// start or continue a character are one U+FFFD each. Callers that report broken text count the
// invalid characters the functions hand back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nubo {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t codePoint = 0; // U+FFFD when the bytes were not well-formed
    size_t length = 0;      // bytes read, at least 1
    bool valid = false;
};

// The character at text[pos] (pos < text.size()).
Utf8Char NextUtf8Char(std::string_view text, size_t pos);

// The one character that text holds; none when text is empty, holds more than one character or is
// not well-formed.
std::optional<char32_t> SingleUtf8Char(std::string_view text);

// Whether cp selects a glyph form of the character before it (U+FE00…FE0F, U+E0100…E01EF).
bool IsVariationSelector(char32_t cp);

// How many characters of text are not well-formed UTF-8.
size_t CountInvalidUtf8(std::string_view text);

// Appends the UTF-8 form of cp; a value that is no character (a surrogate, past U+10FFFF) is
// written as U+FFFD.
void AppendUtf8(std::string &out, char32_t cp);

// UTF-8 to UTF-16; invalid sequences become U+FFFD and are counted in *invalid when given.
std::u16string Utf8ToUtf16(std::string_view text, size_t *invalid = nullptr);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace nubo
