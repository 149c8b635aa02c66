#include "PrinterModel.h"

#include "app/AppState.h"
#include "link/CPrinterDiscovery.h"
#include "link/SpoolerChoice.h"

#include <dlfcn.h>
#include <filesystem>
#include <vector>

namespace nubo::prnlink {

namespace {

// The driver name the spooler gives for the printer; empty when it does not list it.
std::string DriverOf(const std::string &printer, const std::string &programDir)
{
    const auto spooler = MakeSpooler(SpoolerChoice({}), programDir);
    std::vector<SpoolerPrinterInfo> printers;
    if (!spooler->EnumPrinters(printers))
        return {};
    for (const SpoolerPrinterInfo &p : printers) {
        if (p.strPrinterName == printer)
            return p.strDriverName;
    }
    return {};
}

// The folder this library was loaded from; empty when it cannot be told.
std::filesystem::path LibraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void *>(&FindPrinterModel), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    const auto file = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::filesystem::path{} : file.parent_path();
}

// The model list beside the host program, or else beside the program that the driver folder serves.
std::vector<ORBELMODELINFO> ReadModels(AppState &app)
{
    app.ReadModelList();
    if (!app.m_listModels.empty())
        return app.m_listModels;
    const std::filesystem::path library = LibraryFolder();
    if (library.empty())
        return {};
    for (const char *program : {"../..", "../../bin"}) {
        app.m_strProgramDir = (library / program).lexically_normal().string();
        app.ReadModelList();
        if (!app.m_listModels.empty())
            return app.m_listModels;
    }
    return {};
}

} // namespace

bool FindPrinterModel(const std::string &printer, ORBELMODELINFO &model)
{
    AppState host;
    host.SetProgramFolder();
    const std::string driver = DriverOf(printer, host.m_strProgramDir);
    if (driver.empty())
        return false;
    for (const ORBELMODELINFO &m : ReadModels(host)) {
        if (CPrinterDiscovery::DriverNamesMatch(m.strDriverName, driver)) {
            model = m;
            return true;
        }
    }
    return false;
}

} // namespace nubo::prnlink
