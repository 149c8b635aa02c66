#pragma once

// The spreadsheet conversions that list import and export rely on, built into the program: a
// workbook's first worksheet to a CSV file, and a CSV file into the worksheet of a workbook template.
// The format of a workbook is told by its content (a compound file is .xls, a zip package .xlsx), not
// by its name.

#include <cstddef>
#include <string>

namespace nubo {

enum [[nodiscard]] SheetConversionResult : int {
    SHEETCONV_FAILED = 0,  // the file could not be read or written
    SHEETCONV_ROWS = 1,    // the CSV holds the sheet's rows, the first row being the header
    SHEETCONV_NOTHING = 2, // the sheet holds no rows below the header: nothing to import, not an error
};

struct SheetToCsvOptions {
    size_t maxRows = 0;      // rows converted from the top, header included (0 = all)
    size_t maxColumns = 0;   // columns converted from the left (0 = all)
    int *replaced = nullptr; // adds the characters below the header that became "■"
    bool markUnmappable = false; // such characters are written as the byte 0xFF, no character, which
                                 // the list reading turns into a "■" it knows the place of
};

// Writes the first worksheet of the workbook `sheetPath` as a code-page-932 CSV file to `csvPath`,
// each cell as the text it shows.
SheetConversionResult ConvertXls2Csv(const std::string &sheetPath, const std::string &csvPath,
                                     const SheetToCsvOptions &options = {});

// Fills the worksheet `sheetName` ("Sheet1$" names the sheet "Sheet1") of the workbook already placed
// at `sheetPath` with the rows of the code-page-932 CSV file `csvPath`, at most `columns` cells a
// row. Returns 1 when the workbook was written, 0 when not.
int ConvertCsv2Xls(const std::string &csvPath, const std::string &sheetPath, const std::string &sheetName,
                   int columns);

} // namespace nubo
