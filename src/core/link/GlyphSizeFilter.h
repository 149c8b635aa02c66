#pragma once

// Cuts a glyph entry down to the bitmap sizes a printer model accepts before it is sent.

#include "model/MemoryImage.h"

#include <optional>

namespace nubo {

// The entry's bytes with only the bitmap blocks whose standard size has its bit set in the mask
// (-1 lets every size pass), followed by 0D 0A. A block of no standard size is left out.
// None when the bytes cannot be walked as a glyph entry (no reading terminator, a block running past
// the end, no end mark): such an entry is not sent.
std::optional<Bytes> FilterGlyphSizes(PayloadView data, int32_t mask);

} // namespace nubo
