#pragma once

// Copy, cut and paste of entries between the panes (and of lines dragged from one list to another).
// A copy puts the selected lines on the clipboard; a cut remembers them as well, and the paste that
// receives them removes them where they came from (on the printer, in a batch of its own or, for a move
// within the printer pane, in the paste's batch). A file pane is changed in memory, the printer pane on
// the printer through the pane commands' printer batches.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkErrorText.h"
#include "link/MovePlan.h"
#include "model/MemoryImage.h"
#include "view/CNUBOView.h"
#include "view/PaneClipboard.h"

namespace nubo {

class CComMsg;
class CPaneCommands;

class CClipboardCommands {
public:
    using Side = CNUBOView::Side;

    CClipboardCommands(CNUBOView &view, CPaneCommands &panes);
    CClipboardCommands(const CClipboardCommands &) = delete;
    CClipboardCommands &operator=(const CClipboardCommands &) = delete;

    // Registers copy, cut and paste and the form's copy and paste buttons.
    void Install();

    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    // Pastes a clipboard block into the active pane from its caret on.
    void PasteRecords(const Bytes &block);
    // Pastes the block of lines dragged from a pane (rows ascending; none for data from elsewhere) into
    // the active pane from line row on, as copying them (cutting them, when move) and pasting there
    // would. The clipboard and the last copy or cut stay as they were.
    void PasteDragged(Side from, const std::vector<int> &rows, const Bytes &block, bool move, int row);

    const std::vector<int> &CutList() const { return m_cutList; }
    int ClipSource() const { return m_nClipSource; }

private:
    int Kind() const;
    int Capacity() const;
    // The records of a paste or move to targets, with the cut lines they come from.
    MoveRequest RequestFor(const std::vector<int> &targets, const std::vector<PaneClipRecord> &records) const;
    // The paste of PasteRecords once the user agreed: writes the records to targets (the slots written
    // when it returns) and removes the cut sources that arrived.
    void PasteAndRemove(std::vector<int> &targets, const Bytes &block,
                        const std::vector<PaneClipRecord> &records, bool printer);
    // Writes the plan of request into the active file pane; targets becomes the slots written.
    void PasteIntoImage(std::vector<int> &targets, const MoveRequest &request,
                        const std::vector<PaneClipRecord> &records);
    // rereadLater: the batch was left open for the removal of the cut sources on the printer, which
    // ends it.
    // planDeletions: the slots to delete after a move planned within the printer pane.
    LinkCode PasteToPrinter(std::vector<int> &targets, const Bytes &block, CComMsg &progress, int cutCount,
                            bool &rereadLater, const MoveRequest &request,
                            const std::vector<PaneClipRecord> &records,
                            std::optional<std::vector<int>> &planDeletions);
    // Plans a move within the printer pane onto its own slots: an image holding the records to write,
    // targets the slots to write and deletions the slots to delete after them; null when nothing is to
    // be sent (cancelled, nothing moves, or a record could not be copied).
    std::unique_ptr<MEMORYIMAGE> PlanPrinterMove(std::vector<int> &targets, const MoveRequest &request,
                                                 const std::vector<PaneClipRecord> &records,
                                                 std::optional<std::vector<int>> &deletions);
    std::string PasteQuestion(const std::vector<int> &targets) const;
    void RemoveCutSource(CComMsg &progress, bool rereadPending);
    bool CutSourceUnchanged() const;

    CNUBOView &m_view;
    CPaneCommands &m_panes;
    int m_nClipSource = 1; // 1 left, 0 right
    std::vector<int> m_cutList;
    std::vector<int> m_clipRows; // the lines of the last copy or cut, ascending
    Bytes m_clipBlock;           // the block it placed on the clipboard
    // The generation of the cut source's image when the cut was made, so that a cut never removes slots
    // from contents that replaced the cut ones since.
    uint64_t m_nCutSourceGeneration = 0;
};

} // namespace nubo
