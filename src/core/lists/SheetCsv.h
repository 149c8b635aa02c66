#pragma once

// The comma-separated text that stands between a spreadsheet and a list: rows of cell texts written
// to and read from a code-page-932 CSV file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nubo {

using SheetRow = std::vector<std::string>; // UTF-8 cell texts, first column first

// A field for a comma-separated line: as it is, or in double quotes (inner quotes doubled) when it
// holds a comma, a double quote or a line end.
std::string CsvField(std::string_view text);

// Writes the rows as a code-page-932 CSV file with CR LF line ends. Control characters (tabs and line
// breaks inside a cell among them) are left out; characters without a code-page-932 form become "■"
// (or, with `markUnmappable`, the byte kNoCharacterByte) and are counted in `replacedAfterFirstRow` when
// they are not in the first (header) row.
bool WriteSheetCsv(const std::string &path, const std::vector<SheetRow> &rows, int *replacedAfterFirstRow,
                   bool markUnmappable = false);

// Reads a code-page-932 CSV file written by the list export into UTF-8 rows of at most maxColumns
// cells. False when the file cannot be read.
bool ReadSheetCsv(const std::string &path, size_t maxColumns, std::vector<SheetRow> &rows);

} // namespace nubo
