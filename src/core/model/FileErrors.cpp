#include "FileErrors.h"

#include "app/CGxFile.h"
#include "app/StringTable.h"

namespace nubo {

namespace {

constexpr int kIdBadMagic = 157;
constexpr int kIdNoMemoryLoading = 158;
constexpr int kIdAccessError = 159;
constexpr int kIdDiskFull = 160;
constexpr int kIdNotFound = 161;
constexpr int kIdNoMemorySaving = 162;
constexpr int kIdOpenFailed = 206;
constexpr int kIdReadOnlyFile = 4306;
constexpr int kIdNoIdLeft = 5200;
constexpr int kIdAccessDenied = 5300;

} // namespace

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
        return LoadString(kIdNotFound);
    case FILE_DISK_FULL:
        return LoadString(kIdDiskFull);
    case FILE_NO_MEMORY:
        return LoadString(bSaving ? kIdNoMemorySaving : kIdNoMemoryLoading);
    case FILE_BAD_MAGIC:
        return LoadString(kIdBadMagic);
    case FILE_OPEN_FAILED:
        return FormatString(kIdOpenFailed, {name});
    case FILE_NO_ID_LEFT:
        return FormatString(kIdNoIdLeft, {name});
    case FILE_ACCESS_DENIED:
        return FormatString(kIdAccessDenied, {name});
    default:
        return LoadString(kIdAccessError);
    }
}

std::string ReportDocumentSaveError(int code, std::string_view name)
{
    if (code == FILE_READ_ONLY)
        return LoadString(kIdReadOnlyFile);
    return ReportFileError(code, true, name);
}

} // namespace nubo
