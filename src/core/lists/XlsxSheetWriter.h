#pragma once

// Fills a worksheet of an .xlsx workbook (a copy of the template) with text cells through libzip. The
// sheet's other settings (column widths, views) stay as the template has them.

#include "SheetCsv.h"

#include <string>
#include <vector>

namespace nubo {

// Replaces the cells of the worksheet `sheetName` of the workbook at `path` with the rows, as inline
// text cells, and writes the workbook. False when the sheet is missing or the file cannot be written.
bool FillXlsxSheet(const std::string &path, const std::string &sheetName, const std::vector<SheetRow> &rows);

// The column letters of a 0-based column ("A", …, "Z", "AA", …).
std::string ColumnLetters(size_t column);

} // namespace nubo
