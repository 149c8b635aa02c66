/*
 * Fills one table of libzip function pointers on the first call of Get and hands the same table,
 * or null, to each later caller. Code that holds an open archive may use Get without a null check,
 * since the archive could not have been opened without the table.
 */
#include "CZipLibrary.h"

#include "app/CSystemLibrary.h"

namespace nubo {

const CZipLibrary *CZipLibrary::Get()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const CZipLibrary *const library = [] {
        static CZipLibrary loaded;
        return loaded.Load() ? &loaded : nullptr;
    }();
    return library;
}

bool CZipLibrary::Load()
{
    const CSystemLibrary library("libzip.so.4");
    // The chain stops at the first name that does not resolve and leaves the later pointers null,
    // which is why Get must not hand out a table whose Load failed. A function added to the class
    // needs its entry here too.
    return library.Resolve("zip_open", open) && library.Resolve("zip_fdopen", fdopen) &&
           library.Resolve("zip_close", close) && library.Resolve("zip_discard", discard) &&
           library.Resolve("zip_name_locate", nameLocate) && library.Resolve("zip_fopen_index", fopenIndex) &&
           library.Resolve("zip_fread", fread) && library.Resolve("zip_fclose", fclose) &&
           library.Resolve("zip_source_buffer", sourceBuffer) &&
           library.Resolve("zip_source_free", sourceFree) && library.Resolve("zip_file_add", fileAdd) &&
           library.Resolve("zip_file_replace", fileReplace) &&
           library.Resolve("zip_file_set_dostime", fileSetDosTime) &&
           library.Resolve("zip_file_set_mtime", fileSetMtime) &&
           library.Resolve("zip_stat_index", statIndex) &&
           library.Resolve("zip_source_buffer_create", sourceBufferCreate) &&
           library.Resolve("zip_open_from_source", openFromSource) &&
           library.Resolve("zip_source_keep", sourceKeep) && library.Resolve("zip_source_open", sourceOpen) &&
           library.Resolve("zip_source_read", sourceRead) && library.Resolve("zip_source_close", sourceClose);
}

} // namespace nubo
