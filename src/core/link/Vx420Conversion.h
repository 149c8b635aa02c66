#pragma once

// Conversions for the printer model "VX420", which accepts only part of what the other models of the
// family store. Each works on a copy of an entry and answers whether it changed that copy:
// file data get setting values outside the model's ranges reset to fixed defaults, glyph data keep
// only the five bitmap sizes the model knows (16, 24, 32, 40, 48). A payload that cannot be walked to
// its end mark is left as it is (answer false).

#include <cstdint>
#include <vector>

#include "model/MemoryImage.h"

namespace nubo {

// The model name (section of printers.ini) of the printers that take only converted data.
inline constexpr const char *kVx420ModelName = "VX420";

// File data (DATAKIND 0). True when the entry's data was replaced; false when nothing needed to
// change, the payload is malformed, or the new block cannot be allocated (entry unchanged).
bool ConvertFileDataForVX420(MEMORYENTRY &entry);
// Glyph data (DATAKIND 3). True when blocks were dropped and the entry's data replaced; false
// otherwise (entry unchanged).
bool ConvertGlyphDataForVX420(MEMORYENTRY &entry);

// Whether a two-byte code is one of the printer's symbol codes.
bool IsPrinterSymbolCode(unsigned code);

// The item rules on one control record (type byte, second byte, items, zero padding, 0x0000 unit),
// changed in place. Each answers whether it changed the record. Exposed for tests.
bool ApplyItemRules0(std::vector<uint8_t> &record);
bool ApplyItemRules8(std::vector<uint8_t> &record);
bool ApplyCodeItemRules(std::vector<uint8_t> &record);
bool ApplyItemRules2(std::vector<uint8_t> &record);
// lastType2 is the last type-2 record before this one (after its own rules), or empty for none.
bool ApplyItemRules48(std::vector<uint8_t> &record, const std::vector<uint8_t> &lastType2);

} // namespace nubo
