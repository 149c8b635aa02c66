#pragma once

// "本体データの復元": the snapshots of the current printer, newest first (time, command, kind, indexes the
// batch changed). Selecting one shows its entries as a pane does: the kind buttons (the snapshot's kind
// chosen), the list of its indexes with the changed ones selected, and the preview of the line under the
// caret. "復元" asks and accepts the dialog; the caller then writes the chosen indexes back. Chosen slots
// that something else has changed since the snapshot's batch are named in a question of their own.

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "link/LinkErrorText.h"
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
    // Reads what the printer holds of a kind now; printer then points to it (valid while the dialog is
    // open). Without a reader the restore question cannot tell slots changed since, and names none.
    using PrinterReader = std::function<LinkCode(int kind, const MEMORYIMAGE *&printer)>;

    CRestoreDlg(const CSnapshotStore &store, const std::string &printerName, QWidget *parent = nullptr);
    ~CRestoreDlg() override;

    void SetPrinterReader(PrinterReader reader) { m_readPrinter = std::move(reader); }

    bool HasSnapshots() const { return !m_records.empty(); }
    // After "復元": the chosen snapshot, its entries and the indexes to write back (0-based): those
    // chosen in its list, less the ones changed since when the user chose to keep them. Before, the
    // indexes chosen in the list.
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
    // The chosen slots whose printer entry was changed since the snapshot's batch; false (the message
    // shown) when the printer cannot be read.
    bool ChangedSince(const std::vector<int> &indexes, std::vector<int> &changed) const;
    // Asks for the chosen slots, and apart for those changed since; the slots to write back, none when
    // the user stops.
    std::vector<int> AskWhichSlots(const std::vector<int> &indexes, const std::vector<int> &changed) const;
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
    PrinterReader m_readPrinter;
    std::optional<std::vector<int>> m_restoreSlots; // set by the answers to the restore questions
};

} // namespace nubo
