#pragma once

// Code page 932 (Windows-31J), the character set of every text the printer keeps.
// Payload bytes never pass through here; only display texts and typed or imported texts do.

#include <string>
#include <string_view>

namespace nubo {

struct Cp932Result {
    std::string bytes;   // the encoded text (characters without a form are left out or replaced)
    int unmappable = 0;  // how many characters had no code-page-932 form
    bool ok() const { return unmappable == 0; }
};

// Code-page-932 bytes to UTF-8. Bytes that form no character become U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 to code-page-932 bytes. U+301C (wave dash) and U+2212 (minus sign) are taken as U+FF5E and
// U+FF0D first. A character with no form is counted in `unmappable` and written as `replacement`
// (a UTF-8 text, itself encoded; empty = left out).
Cp932Result Utf8ToCp932(std::string_view utf8, std::string_view replacement = {});

// Length in bytes of the code-page-932 character that starts with lead byte b: 2 for a lead byte of a
// double-byte character, otherwise 1.
int Cp932CharLength(unsigned char b);
bool IsCp932LeadByte(unsigned char b);

} // namespace nubo
