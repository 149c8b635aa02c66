#include "CDialogPrinterChooser.h"

#include <QApplication>

#include "CBatchWorker.h"
#include "CPrinterChoiceDlg.h"
#include "app/CSplashWnd.h"

namespace nubo {

std::string CDialogPrinterChooser::ChoosePrinter(const std::vector<FamilyPrinter> &connected,
                                                 const std::string &preselected)
{
    // Discovery asks from a batch's worker thread when the batch opens the link; the dialog is the
    // window thread's.
    return CBatchWorker::OnWindowThread([&]() { return Ask(connected, preselected); });
}

std::string CDialogPrinterChooser::Ask(const std::vector<FamilyPrinter> &printers,
                                       const std::string &preselected)
{
    CSplashWnd::EnableSplash(false);
    CPrinterChoiceDlg dialog(printers, preselected, QApplication::activeWindow());
    const int result = m_runDialog ? m_runDialog(dialog) : dialog.exec();
    return result == QDialog::Accepted ? dialog.Chosen() : std::string();
}

} // namespace nubo
