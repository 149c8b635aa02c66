#pragma once

// "本体データの復元": the snapshots of the current printer, newest first (time, command, kind, indexes the
// batch changed). Selecting one shows its entries as a pane does: the kind buttons (the snapshot's kind
// chosen), the list of its indexes with the changed ones selected, and the preview of the line under the
// caret. "復元" asks once and accepts the dialog; the caller then writes the chosen indexes back.

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

#include "model/MemoryImage.h"
#include "safety/CSnapshotStore.h"

class QPushButton;
class QTreeWidget;

namespace nubo {

class CNUBOListBox;
class CStaticPreview;

class CRestoreDlg : public QDialog {
    Q_OBJECT
public:
    CRestoreDlg(const CSnapshotStore &store, const std::string &printerName, QWidget *parent = nullptr);
    ~CRestoreDlg() override;

    bool HasSnapshots() const { return !m_records.empty(); }
    // After "復元": the chosen snapshot, its entries and the indexes chosen in its list (0-based).
    const SnapshotRecord &Chosen() const { return m_records[m_nChosen]; }
    const MEMORYIMAGE &ChosenImage() const { return *m_pImage; }
    std::vector<int> ChosenSlots() const;

    QTreeWidget *SnapshotList() const { return m_pSnapshots; }
    CNUBOListBox *EntryList() const { return m_pEntries; }
    QPushButton *RestoreButton() const { return m_pRestore; }

private:
    void ShowSnapshot(int row);
    void ShowPreview();
    // The question before the restore: the slots written back, and apart from them the slots that are
    // empty in the snapshot and so are deleted on the printer.
    std::string RestoreQuestion(const std::vector<int> &indexes) const;
    void AskAndRestore();

    const CSnapshotStore &m_store;
    std::string m_strPrinter;
    std::vector<SnapshotRecord> m_records; // newest first
    size_t m_nChosen = 0;
    std::unique_ptr<MEMORYIMAGE> m_pImage;
    QTreeWidget *m_pSnapshots = nullptr;
    std::array<QPushButton *, kKindCount> m_kindButtons{};
    CNUBOListBox *m_pEntries = nullptr;
    CStaticPreview *m_pPreview = nullptr;
    QPushButton *m_pRestore = nullptr;
};

} // namespace nubo
