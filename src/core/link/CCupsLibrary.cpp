#include "CCupsLibrary.h"

#include <dlfcn.h>

namespace nubo {

namespace {

// The library's name with the version of its interface, as the dynamic linker would look it up.
constexpr const char *kLibraryName = "libcups.so.2";

template <class Function> bool Resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

const CCupsLibrary *CCupsLibrary::Get()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const CCupsLibrary *const library = [] {
        static CCupsLibrary loaded;
        return loaded.Load() ? &loaded : nullptr;
    }();
    return library;
}

bool CCupsLibrary::Load()
{
    // Kept loaded for the rest of the run: the spooler may be used again at any time.
    void *library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const bool complete =
        Resolve(library, "cupsServer", server) && Resolve(library, "ippPort", port) &&
        Resolve(library, "cupsEncryption", encryption) && Resolve(library, "httpConnect2", connect) &&
        Resolve(library, "httpClose", close) && Resolve(library, "cupsGetDests2", getDests) &&
        Resolve(library, "cupsGetOption", getOption) && Resolve(library, "cupsFreeDests", freeDests) &&
        Resolve(library, "cupsGetJobs2", getJobs) && Resolve(library, "cupsFreeJobs", freeJobs) &&
        Resolve(library, "cupsGetFd", getFd);
    if (!complete)
        dlclose(library);
    return complete;
}

} // namespace nubo
