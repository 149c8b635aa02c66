/*
 * Loads the printer-utility library at run time and forwards four calls to it through function
 * pointers. Bind stores the handle that Lookup searches at each call, so a call made before Bind,
 * after a failed Bind or after Release finds no symbol and returns 0. No function pointer is
 * cached, so none can outlive the library it came from.
 */
#include "CPrinterUtility.h"

#include "PrnLinkApi.h"

#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace nubo {

namespace {

// A writable, NUL-terminated copy of the name with room for two more characters.
std::vector<char> WritableName(const std::string &name)
{
    std::vector<char> buf(name.begin(), name.end());
    // The three extra bytes are the terminator and the two spare characters: a name of 5 bytes
    // gives a buffer of 8, zero from index 5 on.
    buf.resize(name.size() + 3, '\0');
    return buf;
}

template <typename Fn> Fn AsFunction(void *symbol)
{
    // dlsym hands back a data pointer; POSIX guarantees it converts to a function pointer.
    Fn fn;
    static_assert(sizeof(fn) == sizeof(symbol));
    std::memcpy(&fn, &symbol, sizeof(fn));
    return fn;
}

} // namespace

CPrinterUtility::~CPrinterUtility()
{
    Release();
}

std::string CPrinterUtility::LibraryPathFor(const std::string &driverDir)
{
    std::string dir = driverDir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir + "/" + kPrnLinkSubfolder + "/" + kPrnLinkFileName;
}

bool CPrinterUtility::Bind(const std::string &driverDir)
{
    Release();
    m_strError.clear();
    m_strPath.clear();
    // A relative path would be resolved against the current directory, so the library loaded would
    // depend on where the program was started.
    if (driverDir.empty() || driverDir.front() != '/') {
        m_strError = "driver directory is not an absolute path";
        return false;
    }
    m_strPath = LibraryPathFor(driverDir);
    // RTLD_NOW resolves undefined symbols here, so a library with a missing dependency fails in
    // Bind and not in the middle of a later call.
    m_hModule = ::dlopen(m_strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_hModule) {
        const char *err = ::dlerror();
        m_strError = err ? err : "the library could not be loaded";
    }
    return m_hModule != nullptr;
}

void CPrinterUtility::Release()
{
    if (m_hModule)
        ::dlclose(m_hModule);
    // Cleared so that a second Release, such as the destructor's after an explicit one, does not
    // close the handle twice.
    m_hModule = nullptr;
}

void *CPrinterUtility::Lookup(const char *name) const
{
    return m_hModule ? ::dlsym(m_hModule, name) : nullptr;
}

int CPrinterUtility::SoftStart(const std::string &printer) const
{
    auto fn = AsFunction<PFN_SoftStartA>(Lookup(kSoftStartName));
    if (!fn)
        return 0;
    auto name = WritableName(printer);
    return fn(name.data());
}

int CPrinterUtility::SoftEnd(const std::string &printer) const
{
    auto fn = AsFunction<PFN_SoftEndA>(Lookup(kSoftEndName));
    if (!fn)
        return 0;
    auto name = WritableName(printer);
    return fn(name.data());
}

int CPrinterUtility::CheckConnect(const std::string &printer, int32_t &status) const
{
    auto fn = AsFunction<PFN_CheckConnectA>(Lookup(kCheckConnectName));
    if (!fn)
        return 0;
    auto name = WritableName(printer);
    return fn(name.data(), &status);
}

int CPrinterUtility::SoftSetData(const std::string &printer, const uint8_t *request, int32_t length,
                                 int answerFd, int32_t mode) const
{
    auto fn = AsFunction<PFN_SoftSetDataA>(Lookup(kSoftSetDataName));
    if (!fn)
        return 0;
    auto name = WritableName(printer);
    return fn(name.data(), request, length, answerFd, mode);
}

} // namespace nubo
