#pragma once

// The commands that move entries between the panes: transfer (selected or all), copy, cut, paste and
// delete, and the printer operations the file commands and the glyph editor share: writing slots to
// the printer, reading the current kind back, deleting printer slots, giving written group names to
// the other entries of their group, and showing a link code's message.
//
// A pane that shows a file is edited in memory (its image is marked modified); the printer pane is
// changed on the printer at once and then read back, so it always shows what the printer holds. Every
// batch that changes printer slots first keeps what the pane shows of the kind as a snapshot.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/LinkErrorText.h"
#include "link/MovePlan.h"
#include "link/OverwriteQuestions.h"
#include "model/MemoryImage.h"
#include "safety/CPrinterBatch.h"
#include "view/CNUBOView.h"
#include "view/CSnapshotKeeper.h"
#include "view/PaneClipboard.h"

namespace nubo {

class AppState;
class CComMsg;
class CPrinterDiscovery;
class CPrinterEnvironment;
class CPrinterLink;

class CPaneCommands : public OverwriteQuestions {
public:
    using Side = CNUBOView::Side;
    // Answers the question asked for one of several used slots in place of the overwrite dialogs
    // (tests): the message and whether it is the name-slot dialog; returns an OverwriteAnswer.
    using ManyAsker = std::function<int(const std::string &message, bool nameSlot)>;

    // printers may be null (no printer environment): every printer operation then fails with -1.
    CPaneCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers);
    ~CPaneCommands() override;
    CPaneCommands(const CPaneCommands &) = delete;
    CPaneCommands &operator=(const CPaneCommands &) = delete;

    // Gives the view the handlers of transfer, transfer all, copy, cut, paste and delete.
    void Install();

    // ---- commands ----
    void Transfer();
    void TransferAll();
    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    void DeleteSelection();
    // Pastes a clipboard block into the active pane from its caret on.
    void PasteRecords(const Bytes &block);
    // Pastes the block of lines dragged from a pane (rows ascending; none for data from elsewhere) into
    // the active pane from line row on, as copying them (cutting them, when move) and pasting there
    // would. The clipboard and the last copy or cut stay as they were.
    void PasteDragged(Side from, const std::vector<int> &rows, const Bytes &block, bool move, int row);

    // ---- shared operations ----
    // Present slots of a side's image whose list line is selected (every present slot when all),
    // ascending.
    std::vector<int> CollectSlots(Side side, bool all) const;
    // Writes slots of source to the printer (asking before a used slot is overwritten unless ask is
    // false) in a batch of command, then reads the kind back. indexes becomes the list of slots
    // written. Returns a link code: the one of Open or of the read before the batch when nothing was
    // sent (the pane is then as it was), else the read-back's; a write error has been shown already.
    // When no snapshot is kept and the user does not go on, nothing is sent and indexes becomes empty.
    LinkCode WriteSlotsToPrinter(std::vector<int> &indexes, const MEMORYIMAGE &source, bool ask,
                                 const char *command);
    // Deletes printer slots, last first, then reads the kind back. The deletion goes on in the batch a
    // move's paste left open, else it is a batch of command of its own. Returns as WriteSlotsToPrinter.
    LinkCode DeletePrinterSlots(std::vector<int> &indexes, CComMsg &progress, const char *command);

    // A printer batch in steps (safety/CPrinterBatch.h), all in one printer session that holds the
    // exchange lock from the read before the batch to the read-back.
    // Begins a batch of command that is to change the printer slots indexes: opens the link, reads the
    // kind and keeps it as the batch's snapshot. True when the session is open (the progress window is
    // shown from the start). False when nothing may be sent: code is the failure of Open or of the read
    // (the progress window is gone again and the pane is exactly as it was), or LINK_OK when no snapshot
    // was kept and the user chose to stop (the pane then shows the kind as just read). stepsAfter:
    // progress steps that follow the batch's read-back. The printer work of Begin, RunPrinterStep and
    // EndPrinterBatch runs on a worker thread while the window keeps answering (link/CBatchWorker.h).
    bool BeginPrinterBatch(const char *command, const std::vector<int> &indexes, CComMsg &progress,
                           LinkCode &code, int stepsAfter = 0);
    // One step of the open batch: its code, or the first failure's once a step failed.
    LinkCode RunPrinterStep(const CPrinterBatch::Step &step);
    // Ends the open batch: shows the fault that stopped it with the progress window out of the way, then
    // reads the kind back, settles the snapshot and closes the link (the session, and with it the
    // exchange lock, stays held while the message is shown, as during the overwrite questions). The
    // printer pane's kind is
    // replaced only by what is known of the printer: the read-back when it was complete, otherwise the
    // read before the batch with the changes the batch itself made (a delete's cleared slots), so a
    // read that fails part way never empties the pane. Returns the read-back's code (nothing open: 0).
    LinkCode EndPrinterBatch(CComMsg &progress);
    CSnapshotKeeper &Snapshots() { return m_snapshots; }
    // Every grouped right entry gets the group name of the written entry with the same group number.
    void HarmonizeGroupNames(const std::vector<int> &indexes);
    // The message of a link code (nothing for 0; file codes below -2 with the file messages).
    static void ShowLinkError(int code);
    // The glyph size check before glyphs go to the printer: true to go on. Entries that lack a size
    // the current model needs make it ask once.
    bool GlyphSizeCheck(const std::vector<PayloadView> &glyphs);
    // The same for the sizes of needed (a model's glyph size mask).
    bool GlyphSizeCheck(const std::vector<PayloadView> &glyphs, int needed);

    CPrinterLink *Link() { return m_pLink.get(); }
    // Brings the current printer up to date (asking which one when several answer and none is chosen);
    // the discovery's code, LINK_FAILED without a printer environment.
    LinkCode FindCurrentPrinter();
    const std::vector<int> &CutList() const { return m_cutList; }
    int ClipSource() const { return m_nClipSource; }
    void SetManyAsker(ManyAsker asker) { m_askMany = std::move(asker); }

    // ---- OverwriteQuestions ----
    void ShowNameSlotUsed(const std::string &message) override;
    bool AskOverwrite(const std::string &message) override;
    OverwriteAnswer AskOverwriteMany(const std::string &message) override;
    OverwriteAnswer AskNameSlotUsedMany(const std::string &message) override;
    void RepaintView() override;

private:
    int Kind() const;
    int Capacity() const;
    bool ActiveIsPrinter() const;
    // The printer pane takes what the batch knows of the printer.
    void TakeBatchPrinterKind();
    void TransferToLeft(bool all);
    void TransferToRight(bool all);
    // Copies between the images with the view's overwrite rules.
    void CopyBetweenImages(Side from, bool all);
    // The records of a paste or move to targets, with the cut lines they come from.
    MoveRequest RequestFor(const std::vector<int> &targets, const std::vector<PaneClipRecord> &records) const;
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
    // The slot numbers (1-based, full width) of indexes, for a message.
    static std::string SlotNumbers(const std::vector<int> &indexes);
    void RemoveCutSource(CComMsg &progress, bool rereadPending);
    bool CutSourceUnchanged() const;
    void FillList(Side side, int top);

    CNUBOView &m_view;
    AppState &m_state;
    CPrinterDiscovery *m_pDiscovery = nullptr;
    std::unique_ptr<CPrinterLink> m_pLink;
    std::unique_ptr<CPrinterBatch> m_pBatch; // the printer batch whose session is open
    ManyAsker m_askMany;
    CSnapshotKeeper m_snapshots;

    int m_nClipSource = 1; // 1 left, 0 right
    std::vector<int> m_cutList;
    std::vector<int> m_clipRows; // the lines of the last copy or cut, ascending
    Bytes m_clipBlock;           // the block it placed on the clipboard
    // The generation of the cut source's image when the cut was made, so that a cut never removes slots
    // from contents that replaced the cut ones since.
    uint64_t m_nCutSourceGeneration = 0;
};

} // namespace nubo
