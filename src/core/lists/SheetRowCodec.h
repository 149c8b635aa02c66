#pragma once

// The rows of a worksheet as the .xls reader program sends them to NUBO: a count of rows, and for each
// row a count of cells and each cell as a length and its bytes; counts and lengths are 32 bits, least
// significant byte first.

#include "SheetReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace nubo {

std::vector<uint8_t> EncodeSheetRows(const std::vector<SheetRow> &rows);

// False, with `rows` empty, when the bytes are not exactly one encoding of at most kSheetMaxRows rows
// of at most kSheetMaxColumns cells.
bool DecodeSheetRows(std::span<const uint8_t> bytes, std::vector<SheetRow> &rows);

} // namespace nubo
