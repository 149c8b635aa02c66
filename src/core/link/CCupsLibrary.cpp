/*
 * Fills a table of libcups function pointers on first use and hands out one shared instance, or
 * null.
 */
#include "CCupsLibrary.h"

#include "app/CSystemLibrary.h"

namespace nubo {

const CCupsLibrary *CCupsLibrary::Get()
{
    // Loaded once; a library that cannot be loaded is not tried again.
    static const CCupsLibrary *const library = [] {
        // Static storage keeps the returned pointer valid for later callers.
        static CCupsLibrary loaded;
        return loaded.Load() ? &loaded : nullptr;
    }();
    return library;
}

bool CCupsLibrary::Load()
{
    const CSystemLibrary library("libcups.so.2");
    // Resolving stops at the first missing function; Get then returns null, so callers never see a
    // partly filled table.
    return library.Resolve("cupsServer", server) && library.Resolve("ippPort", port) &&
           library.Resolve("cupsEncryption", encryption) && library.Resolve("httpConnect2", connect) &&
           library.Resolve("httpClose", close) && library.Resolve("cupsGetDests2", getDests) &&
           library.Resolve("cupsGetOption", getOption) && library.Resolve("cupsFreeDests", freeDests) &&
           library.Resolve("cupsGetJobs2", getJobs) && library.Resolve("cupsFreeJobs", freeJobs) &&
           library.Resolve("cupsGetFd", getFd);
}

} // namespace nubo
