/*
 * Turns the first worksheet of a workbook into rows of text. ReadFirstSheetWithFreexl opens the
 * file, refuses an encrypted one, selects sheet 0 and passes its cells through CellText into the
 * caller's rows, which are trimmed last. The library handle sits in a FreexlHandle, so each early
 * return still closes it. The rows are filled in place, so after a false result they may hold part
 * of the sheet.
 */
#include "FreexlSheetReader.h"

#include "lists/CellNumberFormat.h"

#include <algorithm>
#include <freexl.h>

namespace nubo {

namespace {

// Closes a libfreexl handle at the end of a scope (also after a failed open, as the library asks).
class FreexlHandle {
public:
    FreexlHandle() = default;
    ~FreexlHandle()
    {
        if (m_pHandle)
            freexl_close(m_pHandle);
    }
    FreexlHandle(const FreexlHandle &) = delete;
    FreexlHandle &operator=(const FreexlHandle &) = delete;
    // For freexl_open to store the new handle in. Use it once per object: a second open would
    // overwrite the first handle without closing it.
    const void **Out() { return &m_pHandle; }
    const void *Get() const { return m_pHandle; }

private:
    const void *m_pHandle = nullptr;
};

std::string CellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return FormatGeneralNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // The library delivers dates and times as formatted text, so they are read from the same
    // member as strings.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? cell.value.text_value : "";
    // An empty cell ends here and becomes an empty string, so the cells after it keep their
    // columns.
    default:
        return {};
    }
}

} // namespace

bool ReadFirstSheetWithFreexl(const std::string &path, const SheetReadLimits &limits,
                              std::vector<SheetRow> &rows)
{
    rows.clear();
    FreexlHandle handle;
    if (freexl_open(path.c_str(), handle.Out()) != FREEXL_OK)
        return false;
    unsigned int info = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_PASSWORD, &info) != FREEXL_OK ||
        info == FREEXL_BIFF_OBFUSCATED)
        return false;
    unsigned int sheets = 0;
    if (freexl_get_info(handle.Get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;
    if (sheets == 0)
        return true;
    unsigned int rowCount = 0;
    unsigned short colCount = 0;
    if (freexl_select_active_worksheet(handle.Get(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.Get(), &rowCount, &colCount) != FREEXL_OK)
        return false;
    // A limit of 0 keeps everything: of 5000 rows, maxRows 100 reads 100 and maxRows 0 reads all
    // 5000.
    const size_t lastRow = limits.maxRows ? std::min<size_t>(rowCount, limits.maxRows) : rowCount;
    const size_t lastCol = limits.maxColumns ? std::min<size_t>(colCount, limits.maxColumns) : colCount;
    rows.resize(lastRow);
    for (size_t r = 0; r < lastRow; ++r) {
        rows[r].resize(lastCol);
        for (size_t c = 0; c < lastCol; ++c) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(handle.Get(), unsigned(r), static_cast<unsigned short>(c), &cell) !=
                FREEXL_OK)
                return false;
            rows[r][c] = CellText(cell);
        }
    }
    TrimSheetRows(rows);
    return true;
}

} // namespace nubo
