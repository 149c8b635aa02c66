#pragma once

// "本体の選択": the connected printers of the family, one row each (name and model), with the printer
// chosen last preselected; OK takes the current row, ｷｬﾝｾﾙ (and Escape) chooses none.

#include <QDialog>

#include <string>
#include <vector>

#include "link/CPrinterDiscovery.h"

class QListWidget;
class QPushButton;

namespace nubo {

class CPrinterChoiceDlg : public QDialog {
    Q_OBJECT
public:
    CPrinterChoiceDlg(const std::vector<FamilyPrinter> &printers, const std::string &preselected,
                      QWidget *parent = nullptr);

    // The printer of the current row; empty when there is none.
    std::string Chosen() const;
    QListWidget *List() const { return m_pList; }

    // "<name> (<model>)", as the rows, the status bar and the printer pane's address show a printer.
    static QString Caption(const std::string &name, const std::string &model);

private:
    std::vector<FamilyPrinter> m_printers;
    QListWidget *m_pList = nullptr;
    QPushButton *m_pOk = nullptr;
};

} // namespace nubo
