#pragma once

// The checks and limits an imported address or name field goes through after its full-width
// conversion.

#include <cstddef>
#include <string>
#include <string_view>

namespace nubo {

// The postal code of field 0: full-width digits with "－" placed before the fourth digit, at most eight
// characters ("１００－０００１"). A "－" in the input is skipped; any other character, or a single
// byte, makes the field invalid and gives an empty text. Characters after the seventh digit are ignored.
std::string ApplyPostalCodeRule(std::string_view field);

// The customer barcode of field 6 is valid when every character is "－", a full-width digit or a
// full-width capital letter (an empty field is valid).
bool IsValidBarcode(std::string_view field);

// The first characters of a text that fit in maxBytes bytes; a double-byte character is never cut.
std::string LimitBytes(std::string_view text, size_t maxBytes);

// The import limit of a field in bytes (full-width characters × 2) for a list kind, 0 for a field
// the kind does not have.
size_t ListFieldLimit(int kind, size_t field);

} // namespace nubo
