/*
 * Converts between workbooks and CSV files by passing rows of cell texts from a reader to a
 * writer. The workbook's leading bytes choose the .xls or .xlsx code in both directions, and an
 * unknown format fails. Export works on a workbook that already exists at the target path: an .xls
 * file is loaded whole, filled in memory and then written back over itself.
 */
#include "SheetConverter.h"

#include "CBiffWorkbook.h"
#include "CCompoundFile.h"
#include "SheetCsv.h"
#include "SheetReader.h"
#include "XlsSheetReader.h"
#include "XlsxSheetReader.h"
#include "XlsxSheetWriter.h"

#include <cstdio>
#include <vector>

namespace nubo {

namespace {

// The whole of a small file (a workbook template); false when it cannot be read or exceeds maxBytes.
bool ReadSmallFile(const std::string &path, std::vector<uint8_t> &bytes, size_t maxBytes)
{
    bytes.clear();
    std::FILE *file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return false;
    uint8_t buffer[65536];
    size_t got = 0;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the bytes are added, so the vector never grows past maxBytes; a file of
        // exactly that size is accepted.
        if (bytes.size() + got > maxBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    ok = ok && !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteWhole(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::FILE *file = std::fopen(path.c_str(), "wbe");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes buffered
    // bytes, so its own failure counts as a failed write.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool FillXlsSheet(const std::string &path, const std::string &sheetName, const std::vector<SheetRow> &rows)
{
    constexpr size_t kTemplateLimit = 64u * 1024 * 1024;
    std::vector<uint8_t> bytes, stream;
    CCompoundFile container;
    CBiffWorkbook book;
    // Each step needs the result of the one before, and the chain stops at the first failure. The
    // file at path is still untouched then, since it is opened for writing only after the sheet
    // has been filled.
    if (!ReadSmallFile(path, bytes, kTemplateLimit) || !container.Load(std::move(bytes)) ||
        !container.ReadStream("Workbook", stream) || !book.Parse(stream) || !book.FillSheet(sheetName, rows))
        return false;
    const std::vector<uint8_t> file = CCompoundFile::MakeSingleStream("Workbook", book.Serialize());
    return !file.empty() && WriteWhole(path, file);
}

} // namespace

SheetConversionResult ConvertXls2Csv(const std::string &sheetPath, const std::string &csvPath,
                                     const SheetToCsvOptions &options)
{
    const SheetReadLimits limits{options.maxRows, options.maxColumns};
    std::vector<SheetRow> rows;
    bool read = false;
    switch (DetectSheetFormat(sheetPath)) {
    case SheetFormat::Xls:
        read = ReadXlsFirstSheet(sheetPath, limits, rows);
        break;
    case SheetFormat::Xlsx:
        read = ReadXlsxFirstSheet(sheetPath, limits, rows);
        break;
    case SheetFormat::Unknown:
        break;
    }
    if (!read)
        return SHEETCONV_FAILED;
    // One row is just the header. No CSV is written in this case, so a file already at csvPath
    // stays as it was.
    if (rows.size() <= 1)
        return SHEETCONV_NOTHING;
    return WriteSheetCsv(csvPath, rows, options.replaced, options.markUnmappable) ? SHEETCONV_ROWS
                                                                                  : SHEETCONV_FAILED;
}

int ConvertCsv2Xls(const std::string &csvPath, const std::string &sheetPath, const std::string &sheetName,
                   int columns)
{
    std::string name = sheetName;
    // Only one '$' is taken off: "A$$" names the sheet "A$".
    if (!name.empty() && name.back() == '$')
        name.pop_back();
    std::vector<SheetRow> rows;
    // The sign is checked before the cast, because a negative count would turn into a huge size_t
    // and lift the column limit.
    if (columns <= 0 || !ReadSheetCsv(csvPath, size_t(columns), rows))
        return 0;
    switch (DetectSheetFormat(sheetPath)) {
    case SheetFormat::Xls:
        return FillXlsSheet(sheetPath, name, rows) ? 1 : 0;
    case SheetFormat::Xlsx:
        return FillXlsxSheet(sheetPath, name, rows) ? 1 : 0;
    case SheetFormat::Unknown:
        break;
    }
    return 0;
}

} // namespace nubo
