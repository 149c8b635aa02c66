#pragma once

// The confirmation before a list import: which encoding and separator were found, a choice of
// encoding, the rows as the slots will hold them (characters that become "■" marked) and how many rows
// are imported or left out. OK hands back exactly the plan shown.

#include <QDialog>

#include <functional>

// The list results name a field "slots", which Qt keeps as a keyword of its own.
#undef slots
#include "lists/ListCommand.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace nubo {

class CListImportDialog : public QDialog {
public:
    // The plan in another encoding, decoded from the lines read the first time.
    using Reread = std::function<ListImportPlan(ListEncoding)>;

    // `plan` is the file read with automatic detection; `reread` is not called for a spreadsheet, and
    // without one the encoding is no choice. The rows go to the slots from firstSlot (0-based) on.
    CListImportDialog(int kind, ListImportPlan plan, Reread reread, QWidget *parent = nullptr,
                      int firstSlot = 0);

    // The plan on show (the one OK confirms).
    const ListImportPlan &Plan() const { return m_plan; }
    // Names the encoding the text was read in, for a text decoded before the dialog.
    void SetDetected(const QString &name);

private:
    void OnEncodingChosen(int index);
    void Refresh();
    void FillTable();
    QString CountText() const;

    int m_nKind;
    int m_nFirstSlot;
    bool m_bDetectedUtf8;
    QString m_detectedName; // the encoding named by SetDetected, or empty
    ListImportPlan m_plan;
    Reread m_reread;
    QLabel *m_pDetected = nullptr;
    QLabel *m_pSeparator = nullptr;
    QComboBox *m_pEncoding = nullptr;
    QTableWidget *m_pTable = nullptr;
    QLabel *m_pCount = nullptr;
    QPushButton *m_pOk = nullptr;
};

} // namespace nubo
