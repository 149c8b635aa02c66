#pragma once

// Reads the first worksheet of an .xls workbook: texts as they are, whole numbers without ".0", other
// numbers in the "General" form, dates and times as libfreexl renders them. The reading is done by
// the reader program nubo-xls-reader beside the running program (see CXlsReaderProcess): some
// damaged files make libfreexl read outside its buffers, and such a file must fail the import, not
// bring the program down.

#include "SheetReader.h"

namespace nubo {

// The reader program's file name; it is installed in the folder of the other programs.
inline constexpr char kXlsReaderProgram[] = "nubo-xls-reader";

// False when the file is no readable .xls workbook (a password-protected one included), when reading
// it crashed or took longer than 30 seconds, or when the reader program is missing or cannot be run.
bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows);

} // namespace nubo
