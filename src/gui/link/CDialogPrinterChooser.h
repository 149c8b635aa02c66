#pragma once

// Discovery's question when several printers of the family answer and none is chosen: the
// "本体の選択" dialog over the active window.

#include <functional>

#include "link/CPrinterDiscovery.h"

namespace nubo {

class CPrinterChoiceDlg;

class CDialogPrinterChooser : public PrinterChooser {
public:
    // Runs the dialog in place of exec (tests): returns its result.
    using DialogRunner = std::function<int(CPrinterChoiceDlg &dialog)>;

    std::string ChoosePrinter(const std::vector<FamilyPrinter> &connected,
                              const std::string &preselected) override;
    // The same dialog for any list of printers: the chosen name, or empty.
    std::string Ask(const std::vector<FamilyPrinter> &printers, const std::string &preselected);
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    DialogRunner m_runDialog;
};

} // namespace nubo
