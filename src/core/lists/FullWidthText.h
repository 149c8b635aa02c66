#pragma once

// Width conversion of code-page-932 text for list files. Imported fields are turned into the
// double-byte characters the printer keeps; the customer barcode is written back half-width.

#include <string>
#include <string_view>
#include <vector>

namespace nubo {

// The full-width form of an imported field. Double-byte characters stay as they are; a space becomes
// the printer's half-width blank 0xEC 0xA6; printable ASCII and half-width katakana become their
// full-width forms (a following voiced or semi-voiced mark is merged where the combined katakana
// exists; "ｳﾞ" gives "ヴ"); control characters other than CR and LF are dropped. A byte that is no
// character at all (a lone lead byte, 0x80, 0xA0, 0xFD-0xFF) becomes "■" and is counted in
// `replaced`, so the result never holds a stray single byte; `substitutedAt`, when given, receives the
// byte offset in the result of each such "■".
std::string ToFullWidth(std::string_view text, int *replaced = nullptr,
                        std::vector<size_t> *substitutedAt = nullptr);

// The code-page-932 bytes of a UTF-8 text. A character without a code-page-932 form (or a sequence
// that is no UTF-8) becomes the byte kNoCharacterByte, which is no character of the code page, so that
// ToFullWidth turns it into a "■" it can point at. `unmappable` counts them when given.
std::string Utf8ToListBytes(std::string_view utf8, int *unmappable = nullptr);

// The half-width form of a text, character by character where a half-width form exists (full-width
// ASCII, the ideographic space, katakana with their voiced and semi-voiced marks); all other
// characters stay as they are.
std::string ToHalfWidth(std::string_view text);

// The code-page-932 codes of a few characters used by the list rules.
constexpr unsigned kFullMinus = 0x817C;     // "－"
constexpr unsigned kFullDigitZero = 0x824F; // "０"
constexpr unsigned kFullLetterA = 0x8260;   // "Ａ"
constexpr unsigned kBlackSquare = 0x81A1;   // "■"
constexpr char kNoCharacterByte = char(0xFF);

} // namespace nubo
