#pragma once

// The binding to the printer-utility library: loaded once by its absolute path
// <driver directory>/3/libprnlink.so, each entry point looked up by name at every call. When the library
// is not loaded, or an entry point is missing, a call is skipped and counts as failure (result 0,
// status untouched).

#include <cstdint>
#include <string>

namespace nubo {

class CPrinterUtility {
public:
    CPrinterUtility() = default;
    ~CPrinterUtility();
    CPrinterUtility(const CPrinterUtility &) = delete;
    CPrinterUtility &operator=(const CPrinterUtility &) = delete;

    // Loads <driverDir>/3/libprnlink.so. An empty or relative folder loads nothing. Any library loaded
    // before is released first. True when the library is loaded.
    bool Bind(const std::string &driverDir);
    void Release();
    bool IsLoaded() const { return m_hModule != nullptr; }
    // The path last tried, and the loader's message when it failed.
    const std::string &LibraryPath() const { return m_strPath; }
    const std::string &LoadError() const { return m_strError; }

    // The library path for a driver folder.
    static std::string LibraryPathFor(const std::string &driverDir);

    // The four entry points. Each gets its own writable copy of the name with room for two more
    // characters.
    int SoftStart(const std::string &printer) const;
    int SoftEnd(const std::string &printer) const;
    int CheckConnect(const std::string &printer, int32_t &status) const;
    int SoftSetData(const std::string &printer, const uint8_t *request, int32_t length, int answerFd,
                    int32_t mode) const;

private:
    void *Lookup(const char *name) const;

    void *m_hModule = nullptr;
    std::string m_strPath;
    std::string m_strError;
};

} // namespace nubo
