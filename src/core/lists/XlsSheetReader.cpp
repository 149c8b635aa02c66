/*
 * Passes the reading of an .xls workbook to a separate program beside the running one and returns
 * its result; when that folder is unknown, the read fails with no rows.
 */
#include "XlsSheetReader.h"

#include "CXlsReaderProcess.h"
#include "app/RunningProgram.h"

#include <filesystem>

namespace nubo {

bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows)
{
    rows.clear();
    const std::string folder = RunningProgramFolder();
    if (folder.empty())
        return false;
    const std::filesystem::path program = std::filesystem::path(folder) / kXlsReaderProgram;
    return CXlsReaderProcess(program.string()).Read(path, limits, rows);
}

} // namespace nubo
