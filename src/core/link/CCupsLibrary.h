#pragma once

// libcups, loaded the first time the CUPS spooler is used rather than at program start: the library
// and the ones it needs (TLS, Kerberos, service discovery …) would otherwise make every start slower,
// including starts that use the local spooler only.

#include <cups/cups.h>

namespace nubo {

class CCupsLibrary {
public:
    // The loaded library, or null when it cannot be loaded or lacks one of the functions used here.
    static const CCupsLibrary *Get();

    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetJobs2) getJobs = nullptr;
    decltype(&cupsFreeJobs) freeJobs = nullptr;
    decltype(&cupsGetFd) getFd = nullptr;

private:
    CCupsLibrary() = default;
    bool Load();
};

} // namespace nubo
