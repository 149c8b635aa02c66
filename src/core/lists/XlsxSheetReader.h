#pragma once

// Reads the first worksheet of an .xlsx workbook (libzip and expat) as the texts its cells show:
// shared and inline strings without their phonetic guides, numbers through their number format (a
// postal code "0010001" keeps its zeros, a whole number shows no ".0"), booleans and errors as text.

#include "SheetReader.h"

namespace nubo {

// False when the file is no readable .xlsx workbook.
bool ReadXlsxFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows);

} // namespace nubo
