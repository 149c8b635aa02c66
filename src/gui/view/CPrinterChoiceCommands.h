#pragma once

// ﾌｧｲﾙ → "本体の選択..." and "複数の本体へ転送...", and how the current printer is shown (the status
// bar's printer pane, the printer pane's address while several printers of the family are installed).
//
// Choosing another printer while the right pane shows the printer reads the pane again from the new
// one; what it showed of the old printer never stays in it.

#include <QString>

#include <functional>
#include <string>

#include "link/CDialogPrinterChooser.h"

namespace nubo {

class AppState;
class CNUBOView;
class CPaneCommands;
class CPrinterDiscovery;
class CPrinterEnvironment;
class CSeveralPrintersDlg;

class CPrinterChoiceCommands {
public:
    // Runs the several-printer dialog in place of exec (tests): returns its result.
    using SeveralRunner = std::function<int(CSeveralPrintersDlg &dialog)>;

    CPrinterChoiceCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers,
                           CPaneCommands &panes);

    void Install();

    // Asks which connected printer to use and makes it the chosen one.
    void ChoosePrinter();
    // Writes the left pane's selected slots to several connected printers.
    void WriteToSeveral();

    bool CanChoose() const;
    bool CanWriteSeveral() const;

    // The current printer as the status bar shows it: "<name> (<model>)", "本体未選択" without one, and
    // nothing while no printer of the family is known.
    static QString CurrentText(const AppState &state, const CPrinterDiscovery *discovery);

    CDialogPrinterChooser &Chooser() { return m_chooser; }
    void SetSeveralRunner(SeveralRunner runner) { m_runSeveral = std::move(runner); }

private:
    std::string PrinterAddress() const;
    void ReadNewPrinter();

    CNUBOView &m_view;
    AppState &m_state;
    CPrinterDiscovery *m_pDiscovery = nullptr;
    CPaneCommands &m_panes;
    CDialogPrinterChooser m_chooser;
    SeveralRunner m_runSeveral;
};

} // namespace nubo
