#pragma once

// Reads the first worksheet of an .xls workbook through libfreexl: texts as they are, whole numbers
// without ".0", other numbers in the "General" form, dates and times as libfreexl renders them.
// libfreexl runs in a child process with a time limit: some damaged files make it read outside its
// buffers, and such a file must fail the import, not bring the program down.

#include "SheetReader.h"

namespace nubo {

// False when the file is no readable .xls workbook (a password-protected one included), or when
// reading it crashed or took longer than 30 seconds.
bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows);

} // namespace nubo
