#pragma once

// The first worksheet of an .xls workbook read with libfreexl, in this process.

#include "lists/SheetReader.h"

namespace nubo {

// False when the file is no readable .xls workbook (a password-protected one included).
bool ReadFirstSheetWithFreexl(const std::string &path, const SheetReadLimits &limits,
                              std::vector<SheetRow> &rows);

} // namespace nubo
