/*
 * Turns the recorded cause of a file failure into a result code, and a result code into the text
 * the user sees.
 */
#include "FileErrors.h"

#include "app/CGxFile.h"
#include "app/StringIds.h"
#include "app/StringTable.h"

namespace nubo {

// A refused access comes out as FILE_ACCESS_ERROR, so a caller that wants FILE_ACCESS_DENIED has
// to test the cause first, as SaveFailure does.
FileResult MapFileErrorCause(uint32_t cause)
{
    switch (cause) {
    case FILEERR_NONE:
        return FILE_OK;
    case FILEERR_FILE_NOT_FOUND:
        return FILE_NOT_FOUND;
    case FILEERR_DIRECTORY_FULL:
    case FILEERR_DISK_FULL:
        return FILE_DISK_FULL;
    default:
        return FILE_ACCESS_ERROR;
    }
}

std::string ReportFileError(int code, bool bSaving, std::string_view name)
{
    switch (code) {
    case FILE_OK:
        return {};
    case FILE_NOT_FOUND:
        return LoadString(IDS_NOT_FOUND);
    case FILE_DISK_FULL:
        return LoadString(IDS_DISK_FULL);
    case FILE_NO_MEMORY:
        return LoadString(bSaving ? IDS_NO_MEMORY_SAVING : IDS_NO_MEMORY_LOADING);
    case FILE_BAD_MAGIC:
        return LoadString(IDS_BAD_MAGIC);
    case FILE_OPEN_FAILED:
        return FormatString(IDS_OPEN_FAILED, {name});
    case FILE_NO_ID_LEFT:
        return FormatString(IDS_NO_ID_LEFT, {name});
    case FILE_ACCESS_DENIED:
        return FormatString(IDS_ACCESS_DENIED, {name});
    // FILE_FOLDER_FAILED and FILE_READ_ONLY also end here, with the general access text.
    default:
        return LoadString(IDS_ACCESS_ERROR);
    }
}

std::string ReportDocumentSaveError(int code, std::string_view name)
{
    // Tested first because ReportFileError has no case of its own for this code.
    if (code == FILE_READ_ONLY)
        return LoadString(IDS_READ_ONLY);
    return ReportFileError(code, true, name);
}

} // namespace nubo
