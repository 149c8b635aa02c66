#pragma once

// What the readers of .xls and .xlsx worksheets share: the limits of a read and the tidying of the
// rows read.

#include "SheetCsv.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nubo {

struct SheetReadLimits {
    size_t maxRows = 0;    // rows kept from the top (0 = all)
    size_t maxColumns = 0; // columns kept from the left (0 = all)
};

// The largest worksheet either format holds.
constexpr size_t kSheetMaxRows = 1048576;
constexpr size_t kSheetMaxColumns = 16384;

enum class SheetFormat { Unknown, Xls, Xlsx };

// The format of a file from its first bytes (a compound file or a zip package); Unknown when it is
// neither or cannot be read.
SheetFormat DetectSheetFormat(const std::string &path);

// Leaves out empty cells at the end of each row and empty rows at the end.
void TrimSheetRows(std::vector<SheetRow> &rows);

} // namespace nubo
