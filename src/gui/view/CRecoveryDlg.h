#pragma once

// "未保存のデータの回復": the work a run of the program kept and left behind when it ended without a save
// (a crash, a kill, the end of the session). One row per record: the document's name, the pane, the
// time of the keeping, and "破損" for a record that cannot be trusted. Every row is chosen at the start.
// "復元" accepts the dialog with the sound chosen records (one a pane, the newest: an older one passed
// over is named and stays for the next start); a double-click restores its row alone; "破棄" removes the
// chosen records once the user agrees; both need a chosen row. "あとで" closes it and keeps them for the
// next start. A drawing kept from the printer pane is listed as that pane's.

#include <QDialog>

#include <vector>

#include "safety/CRecoveryStore.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace nubo {

class CRecoveryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRecoveryDlg(const CRecoveryStore &store, QWidget *parent = nullptr);

    bool HasRecords() const { return !m_records.empty(); }
    // After 復元: the records to put back into their panes.
    const std::vector<RecoveryRecord> &Chosen() const { return m_chosen; }

    QTreeWidget *RecordList() const { return m_pList; }

private:
    void Fill();
    std::vector<size_t> SelectedRows() const;
    void ChooseAndRestore();
    void DiscardChosen();

    const CRecoveryStore &m_store;
    std::vector<RecoveryRecord> m_records; // as listed
    std::vector<RecoveryRecord> m_chosen;
    QTreeWidget *m_pList = nullptr;
};

} // namespace nubo
