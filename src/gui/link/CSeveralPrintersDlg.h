#pragma once

// "複数の本体へ転送": a check box for each connected printer of the family (all checked at first), the
// rule for used slots (ask for each / overwrite all / skip), OK / ｷｬﾝｾﾙ. OK with no printer checked says
// so and keeps the dialog open.

#include <QDialog>

#include <string>
#include <vector>

#include "link/CPrinterDiscovery.h"
#include "safety/CSeveralPrinterWrite.h"

class QCheckBox;
class QRadioButton;

namespace nubo {

class CSeveralPrintersDlg : public QDialog {
    Q_OBJECT
public:
    CSeveralPrintersDlg(const std::vector<FamilyPrinter> &printers, QWidget *parent = nullptr);

    // The checked printers, in the order of the list.
    std::vector<std::string> Chosen() const;
    UsedSlotRule Rule() const;

    const std::vector<QCheckBox *> &Boxes() const { return m_boxes; }
    QRadioButton *RuleButton(UsedSlotRule rule) const;

public slots:
    void accept() override;

private:
    std::vector<FamilyPrinter> m_printers;
    std::vector<QCheckBox *> m_boxes;
    QRadioButton *m_pAsk = nullptr;
    QRadioButton *m_pAll = nullptr;
    QRadioButton *m_pSkip = nullptr;
};

// "転送の結果": one row per printer with what happened to it, and OK.
class CSeveralResultDlg : public QDialog {
    Q_OBJECT
public:
    CSeveralResultDlg(const std::vector<QString> &rows, QWidget *parent = nullptr);
};

} // namespace nubo
