#pragma once

// The commands that move entries between the panes: transfer (selected or all) and delete, with copy,
// cut and paste in their own family (CClipboardCommands), and the printer operations the other
// families and the glyph editor share: writing slots to the printer, reading the current kind back,
// deleting printer slots, giving written group names to the other entries of their group, and showing
// a link code's message.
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
#include "link/OverwriteQuestions.h"
#include "model/MemoryImage.h"
#include "safety/CPrinterBatch.h"
#include "view/CClipboardCommands.h"
#include "view/CNUBOView.h"
#include "view/CSnapshotKeeper.h"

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

    // Registers transfer, transfer all, delete and select all, and the clipboard's commands.
    void Install();

    // ---- commands ----
    void Transfer();
    void TransferAll();
    void DeleteSelection();
    CClipboardCommands &Clipboard() { return *m_pClipboard; }
    void CopySelection() { m_pClipboard->CopySelection(); }
    void CutSelection() { m_pClipboard->CutSelection(); }
    void PasteClipboard() { m_pClipboard->PasteClipboard(); }
    void PasteRecords(const Bytes &block) { m_pClipboard->PasteRecords(block); }
    void PasteDragged(Side from, const std::vector<int> &rows, const Bytes &block, bool move, int row)
    {
        m_pClipboard->PasteDragged(from, rows, block, move, row);
    }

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
    // Writes slots of source to the printer pane as a transfer does, as one change of the pane: the
    // overwrite questions, the write and read-back, then the group names harmonised. The pane then
    // shows line caret with line top at the top, the link code's message is shown, and the usable
    // counts are reset when a slot was written. indexes becomes the list of slots written.
    void WriteToPrinterPane(std::vector<int> &indexes, const MEMORYIMAGE &source, const char *command,
                            int caret, int top);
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
    const std::vector<int> &CutList() const { return m_pClipboard->CutList(); }
    int ClipSource() const { return m_pClipboard->ClipSource(); }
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
    // The slot numbers (1-based, full width) of indexes, for a message.
    static std::string SlotNumbers(const std::vector<int> &indexes);

    CNUBOView &m_view;
    AppState &m_state;
    CPrinterDiscovery *m_pDiscovery = nullptr;
    std::unique_ptr<CPrinterLink> m_pLink;
    std::unique_ptr<CPrinterBatch> m_pBatch; // the printer batch whose session is open
    ManyAsker m_askMany;
    CSnapshotKeeper m_snapshots;
    std::unique_ptr<CClipboardCommands> m_pClipboard;
};

} // namespace nubo
