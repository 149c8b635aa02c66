#pragma once

// The workbook stream of an .xls file (BIFF8 records): parsed into its substreams, a worksheet filled
// with text cells, and written back with the shared-string table and the sheet offsets recomputed.
// Everything else in the workbook (fonts, cell formats, column widths, other sheets) is kept as it is,
// so a template's layout carries over to the saved list.

#include "SheetCsv.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nubo {

class CBiffWorkbook {
public:
    // Splits a BIFF8 workbook stream into its records; false when it is none or is damaged.
    bool Parse(std::span<const uint8_t> stream);
    // Replaces the cells of the worksheet `sheetName` with the rows, all as text cells. False when
    // the sheet does not exist, the rows do not fit a worksheet (65536 × 256), or the workbook already
    // holds shared strings (a template is an empty workbook).
    bool FillSheet(const std::string &sheetName, const std::vector<SheetRow> &rows);
    // The workbook stream.
    std::vector<uint8_t> Serialize() const;

    // An empty workbook with one worksheet "Sheet1" whose first columns have the given widths (in
    // 1/256 of a character) and a text number format.
    static CBiffWorkbook MakeTemplate(const std::vector<uint16_t> &columnWidths);

    struct Record {
        uint16_t type;
        std::vector<uint8_t> data;
    };

private:
    uint16_t CellFormatOf(const std::vector<Record> &sheet, size_t column) const;

    std::vector<Record> m_globals;             // BOF … EOF of the workbook globals
    std::vector<std::vector<Record>> m_sheets; // BOF … EOF of each sheet, in stream order
    std::vector<size_t> m_sheetOfBoundSheet;   // for each BOUNDSHEET record, its entry in m_sheets
    std::vector<std::u16string> m_strings;     // the shared strings of the cells written
    uint32_t m_nStringRefs = 0;                // how many cells refer to shared strings
};

} // namespace nubo
