/*
 * Tells a workbook's format from its leading bytes, and trims the empty right and bottom edges of
 * rows already read.
 */
#include "SheetReader.h"

#include "app/CGxFile.h"

#include <cstring>

namespace nubo {

SheetFormat DetectSheetFormat(const std::string &path)
{
    static const unsigned char kCompound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    static const unsigned char kZip[4] = {'P', 'K', 0x03, 0x04};
    unsigned char head[8] = {};
    CGxFile file; // a pipe or a device is no workbook, and is not waited on
    if (!file.OpenFile(path, CGxFile::modeRead | CGxFile::modeRegularOnly))
        return SheetFormat::Unknown;
    const size_t got = file.ReadBytes(head, sizeof head);
    // This signature needs all 8 bytes but the zip one only 4, so a file of 4 to 7 bytes can still
    // be Xlsx.
    if (got == sizeof head && std::memcmp(head, kCompound, sizeof kCompound) == 0)
        return SheetFormat::Xls;
    if (got >= sizeof kZip && std::memcmp(head, kZip, sizeof kZip) == 0)
        return SheetFormat::Xlsx;
    return SheetFormat::Unknown;
}

void TrimSheetRows(std::vector<SheetRow> &rows)
{
    // Cells go first, so that a row of only empty cells becomes an empty row the second loop can
    // drop. Empty rows between filled ones stay.
    for (auto &row : rows) {
        while (!row.empty() && row.back().empty())
            row.pop_back();
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
}

} // namespace nubo
