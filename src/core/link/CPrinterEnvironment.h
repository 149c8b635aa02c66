#pragma once

// Everything the printer link stands on, for one application state: the chosen spooler, the
// printer-utility library bound from the spooler's driver directory, and discovery over both.
// The application object holds one for the whole run; nubo-tool makes one per command.

#include "CPrinterDiscovery.h"
#include "CPrinterUtility.h"
#include "Spooler.h"

#include <memory>
#include <string>

namespace nubo {

class AppState;

class CPrinterEnvironment {
public:
    explicit CPrinterEnvironment(AppState &app);
    CPrinterEnvironment(const CPrinterEnvironment &) = delete;
    CPrinterEnvironment &operator=(const CPrinterEnvironment &) = delete;

    // Chooses the spooler (SpoolerChoice of the setting) and loads the library from
    // <driver directory>/3/. True when the library is loaded; without it every printer operation fails
    // with -1 and the start-up shows PrinterUtilityMissingText().
    bool BindPrinterUtility(const std::string &spoolerSetting);
    // The same with the spooler choice already made ("ini:<path>", "cups"); NUBO_SPOOLER is not asked.
    bool BindChosenSpooler(const std::string &choice);

    Spooler &GetSpooler() { return *m_spooler; }
    CPrinterUtility &Utility() { return m_utility; }
    CPrinterDiscovery &Discovery() { return *m_discovery; }
    // The driver directory the library was looked for in (empty when the spooler has none).
    const std::string &DriverDirectory() const { return m_strDriverDir; }

private:
    AppState &m_app;
    std::unique_ptr<Spooler> m_spooler;
    CPrinterUtility m_utility;
    std::unique_ptr<CPrinterDiscovery> m_discovery;
    std::string m_strDriverDir;
};

} // namespace nubo
