#pragma once

// libzip, loaded the first time a workbook is read or written rather than at program start: the
// library and the ones it needs (compression and cryptography) would otherwise make every start
// slower.

#include <zip.h>

namespace nubo {

class CZipLibrary {
public:
    // The loaded library, or null when it cannot be loaded or lacks one of the functions used here.
    static const CZipLibrary *Get();

    decltype(&zip_open) open = nullptr; // only for making the workbook template when building
    decltype(&zip_fdopen) fdopen = nullptr;
    decltype(&zip_close) close = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_name_locate) nameLocate = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_source_buffer) sourceBuffer = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_file_add) fileAdd = nullptr;
    decltype(&zip_file_replace) fileReplace = nullptr;
    decltype(&zip_file_set_dostime) fileSetDosTime = nullptr;
    decltype(&zip_file_set_mtime) fileSetMtime = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_source_keep) sourceKeep = nullptr;
    decltype(&zip_source_open) sourceOpen = nullptr;
    decltype(&zip_source_read) sourceRead = nullptr;
    decltype(&zip_source_close) sourceClose = nullptr;

private:
    CZipLibrary() = default;
    bool Load();
};

} // namespace nubo
