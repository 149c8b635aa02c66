#pragma once

// Finds the printer of the family to talk to. Among the spooler's printers it keeps those whose driver
// is one of the models of printers.ini (letter case ignored) and whose device settings carry the family
// signature; among those, the one that answers the printer-utility library's connection check becomes
// the current printer of the application state.

#include "LinkErrorText.h"
#include "Spooler.h"

#include <memory>
#include <string>

namespace nubo {

class AppState;
class CPrinterUtility;
struct ORBELMODELINFO;

// Text at the start of the private device settings of every printer of the family, and the least size
// of that private part.
inline constexpr const char *kFamilySignature = "ZENKOR ORBEL SERIES DRIVER";
constexpr uint32_t kFamilyDriverExtra = 56;

class CPrinterDiscovery {
public:
    CPrinterDiscovery(AppState &app, Spooler &spooler, CPrinterUtility &utility);

    // 0; 304 when no printer of the family is installed; 305 when more than one is connected. With
    // exactly one connected, it becomes the current printer (name, driver name, model file); with none,
    // the current printer stays as it was. Every installed printer's name goes into its model record.
    LinkCode FindPrinters();

    // The current printer's model record (driver names compared exactly); false, and the record left as
    // it was, when no model has the current driver.
    bool GetCurrentModel(ORBELMODELINFO &model) const;
    std::string GetCurrentPrinterName() const;

    // The printer's device settings, or null when the spooler cannot open it or read them.
    std::unique_ptr<PrinterDevMode> GetPrinterDevMode(const std::string &name) const;
    // True when the library is loaded and the printer has queued jobs (a printing printer counts as
    // connected) or answers the connection check with a nonzero status.
    bool IsPrinterConnected(const std::string &name) const;

    static bool IsFamilyDevMode(const PrinterDevMode *devMode);
    // Driver names compared with ASCII letters folded; other bytes (UTF-8 sequences) compare as they are.
    static bool DriverNamesMatch(const std::string &a, const std::string &b);

    AppState &App() const { return m_app; }
    Spooler &GetSpooler() const { return m_spooler; }
    CPrinterUtility &Utility() const { return m_utility; }

private:
    AppState &m_app;
    Spooler &m_spooler;
    CPrinterUtility &m_utility;
};

} // namespace nubo
