#pragma once

// Checks of the answers the printer-utility library writes, each on the answer's real bytes: nothing
// outside the span is ever read. Results are link codes (LinkErrorText.h): 0, -1 for an answer shorter
// than its 32-byte header, the answer's own nonzero status word, 101 for a wrong marker or short data,
// 102 for a wrong check byte, and per operation 121, 125 or 254 from result byte A.

#include "LinkErrorText.h"
#include "model/MemoryImage.h"

#include <string_view>

namespace nubo {

// 0 when the bytes begin with the marker, else 101.
LinkCode MatchMarker(PayloadView bytes, std::string_view marker);
// 0 when the last byte is the 8-bit sum of all the bytes before it, else 102 (an empty span is 102).
LinkCode VerifySum(PayloadView bytes);

struct FindResult {
    uint8_t number = 0; // first registered entry at or after the start number; 0 = none
    uint8_t group = 0;
};

// A status-only answer (status 0, at most 42 bytes) counts as success; find-next then reports the bytes
// of A and B that the answer holds and 0 for those it does not.
LinkCode CheckFindAnswer(PayloadView answer, FindResult &result);
LinkCode CheckWriteAnswer(PayloadView answer);
LinkCode CheckDeleteAnswer(PayloadView answer);

// On 0, data holds the entry's bytes.
LinkCode ParseReadAnswer(PayloadView answer, Bytes &data);

} // namespace nubo
