#pragma once

// Writing JSON text: strings quoted and escaped, so that any bytes give valid JSON.

#include <ostream>
#include <string_view>

namespace nubo {

// Writes text as a JSON string with its quotes. Quotes, backslashes and control characters are
// escaped; bytes that are not valid UTF-8 become U+FFFD.
void WriteJsonString(std::ostream &out, std::string_view text);

} // namespace nubo
