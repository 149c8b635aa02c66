#include "XlsSheetReader.h"

#include "CXlsReaderProcess.h"
#include "app/RunningProgram.h"

namespace nubo {

bool ReadXlsFirstSheet(const std::string &path, const SheetReadLimits &limits, std::vector<SheetRow> &rows)
{
    rows.clear();
    const std::string folder = RunningProgramFolder();
    if (folder.empty())
        return false;
    const std::string program = folder == "/" ? folder + kXlsReaderProgram : folder + "/" + kXlsReaderProgram;
    return CXlsReaderProcess(program).Read(path, limits, rows);
}

} // namespace nubo
