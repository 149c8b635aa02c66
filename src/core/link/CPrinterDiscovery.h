#pragma once

// Finds the printer of the family to talk to. Among the spooler's printers it keeps those whose driver
// is one of the models of printers.ini (letter case ignored) and whose device settings carry the family
// signature; among those, the one that answers the printer-utility library's connection check becomes
// the current printer of the application state.
//
// Several printers of the family may answer. Then the printer the user chose is the current one; it
// stays current while it does not answer (so the exchange fails, and nothing goes to another printer),
// and without a choice the chooser, when there is one, asks which printer to use.

#include "LinkErrorText.h"
#include "Spooler.h"

#include <memory>
#include <string>
#include <vector>

namespace nubo {

class AppState;
class CPrinterUtility;
struct ORBELMODELINFO;

// Text at the start of the private device settings of every printer of the family, and the least size
// of that private part.
inline constexpr const char *kFamilySignature = "ZENKOR ORBEL SERIES DRIVER";
constexpr uint32_t kFamilyDriverExtra = 56;

// An installed printer of the family.
struct FamilyPrinter {
    std::string strPrinterName;
    std::string strDriverName;
    std::string strModelName; // the model's section name of printers.ini
    std::string strModelFile;
    bool bConnected = false;
};

class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Several printers answer and none is chosen: the name of the one to use (one of connected), or
    // empty when the user chose none. preselected is the printer chosen last (may be empty or gone).
    virtual std::string ChoosePrinter(const std::vector<FamilyPrinter> &connected,
                                      const std::string &preselected) = 0;
};

class CPrinterDiscovery {
public:
    CPrinterDiscovery(AppState &app, Spooler &spooler, CPrinterUtility &utility);

    // 0; 304 when no printer of the family is installed. With a chosen printer, that printer becomes
    // the current one whether it answers or not (a printer no longer installed keeps its name alone).
    // Otherwise: with exactly one connected, it becomes the current printer (name, driver name, model
    // file); with none, the current printer stays as it was; with several, the chooser's printer is
    // chosen and becomes current, and without a chooser or a choice there is no current printer and the
    // result is 305. Every installed printer's name goes into its model record.
    LinkCode FindPrinters();
    // The installed printers of the family in the spooler's order, each with whether it answers.
    std::vector<FamilyPrinter> ListPrinters();
    // What the last ListPrinters (or FindPrinters) found, without asking the spooler again.
    const std::vector<FamilyPrinter> &LastFound() const { return m_lastFound; }
    // The model record of an installed printer as last found (driver names compared exactly); false,
    // and the record left as it was, when the printer or its model is not known.
    bool GetPrinterModel(const std::string &printer, ORBELMODELINFO &model) const;

    // The printer the user chose; empty for none (then the one connected printer is used).
    void ChoosePrinter(const std::string &name);
    const std::string &ChosenPrinter() const { return m_strChosen; }
    // The printer chosen last time, which the chooser offers first.
    void SetRememberedPrinter(const std::string &name) { m_strRemembered = name; }
    const std::string &RememberedPrinter() const { return m_strRemembered; }
    // Asked when several printers answer and none is chosen; null: FindPrinters gives 305 then.
    void SetChooser(PrinterChooser *chooser) { m_pChooser = chooser; }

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
    bool GetModelOfDriver(const std::string &driver, ORBELMODELINFO &model) const;
    void MakeCurrent(const FamilyPrinter &printer);
    void ClearCurrent();
    LinkCode UseChosen(const std::vector<FamilyPrinter> &printers);

    AppState &m_app;
    Spooler &m_spooler;
    CPrinterUtility &m_utility;
    PrinterChooser *m_pChooser = nullptr;
    std::string m_strChosen;
    std::string m_strRemembered;
    std::vector<FamilyPrinter> m_lastFound;
};

} // namespace nubo
