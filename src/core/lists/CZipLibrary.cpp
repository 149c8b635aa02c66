#include "CZipLibrary.h"

#include <dlfcn.h>

namespace nubo {

namespace {

// The library's name with the version of its interface, as the dynamic linker would look it up.
constexpr const char *kLibraryName = "libzip.so.4";

template <class Function> bool Resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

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
    // Kept loaded for the rest of the run: workbooks may be read or written again at any time.
    void *library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const bool complete =
        Resolve(library, "zip_open", open) && Resolve(library, "zip_close", close) &&
        Resolve(library, "zip_discard", discard) && Resolve(library, "zip_name_locate", nameLocate) &&
        Resolve(library, "zip_fopen_index", fopenIndex) && Resolve(library, "zip_fread", fread) &&
        Resolve(library, "zip_fclose", fclose) && Resolve(library, "zip_source_buffer", sourceBuffer) &&
        Resolve(library, "zip_source_free", sourceFree) && Resolve(library, "zip_file_add", fileAdd) &&
        Resolve(library, "zip_file_replace", fileReplace) &&
        Resolve(library, "zip_file_set_dostime", fileSetDosTime);
    if (!complete)
        dlclose(library);
    return complete;
}

} // namespace nubo
