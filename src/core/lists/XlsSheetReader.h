#pragma once

// Reads the first worksheet of an .xls workbook through libfreexl: texts as they are, whole numbers
// without ".0", other numbers in the "General" form, dates and times as libfreexl renders them.

#include "SheetReader.h"

namespace nubo {

// False when the file is no readable .xls workbook (a password-protected one included).
bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows);

} // namespace nubo
