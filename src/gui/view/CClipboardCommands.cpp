#include "CClipboardCommands.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "link/CComMsg.h"
#include "link/COverwriteAnswers.h"
#include "link/CPrinterLink.h"
#include "link/CWaitCursor.h"
#include "lists/FullWidthText.h"
#include "model/Cp932Codec.h"
#include "view/CClipboardText.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"

namespace nubo {

namespace {

// The clip source numbering of the panes: 1 left, 0 right.
int SourceOf(CNUBOView::Side side)
{
    return side == CNUBOView::Left ? 1 : 0;
}

} // namespace

CClipboardCommands::CClipboardCommands(CNUBOView &view, CPaneCommands &panes) : m_view(view), m_panes(panes)
{
}

void CClipboardCommands::Install()
{
    CNUBOView &v = m_view;
    const CNUBOView::Rule selection = [&v]() { return v.ActiveHasSelection(); };
    // The form's buttons are always enabled: they explain themselves when there is nothing to do.
    v.Register({
        {.id = ID_EDIT_COPY,
         .textId = IDS_MENU_EDIT_COPY,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
         .enabled = selection,
         .action = [this]() { CopySelection(); }},
        {.id = IDC_COPY,
         .action =
             [this]() {
                 if (!m_view.List(m_view.ActiveSide())->SelectedRows().isEmpty())
                     CopySelection();
             }},
        {.id = ID_EDIT_CUT,
         .textId = IDS_MENU_EDIT_CUT,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_X),
         .picture = 2,
         .enabled = selection,
         .action = [this]() { CutSelection(); }},
        {.id = ID_EDIT_PASTE,
         .textId = IDS_MENU_EDIT_PASTE,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
         .enabled =
             [&v]() {
                 return (v.ClipboardOffersKind() || CClipboardText::OffersOnlyText()) &&
                        !v.ActiveAddressEmpty();
             },
         .action = [this]() { PasteClipboard(); }},
        {.id = IDC_PASTE,
         .action =
             [this]() {
                 if (m_view.IsCommandEnabled(ID_EDIT_PASTE))
                     PasteClipboard();
                 m_view.List(m_view.ActiveSide())->setFocus();
             }},
    });
}

int CClipboardCommands::Kind() const
{
    return m_view.CurrentKind();
}

int CClipboardCommands::Capacity() const
{
    return SlotCount(Kind());
}

void CClipboardCommands::CopySelection()
{
    m_cutList.clear();
    const Side side = m_view.ActiveSide();
    m_nClipSource = SourceOf(side);
    const MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    m_nCutSourceGeneration = image->nGeneration;
    QList<int> rows = m_view.List(side)->SelectedRows();
    std::sort(rows.begin(), rows.end());
    m_clipRows.assign(rows.begin(), rows.end());
    m_clipBlock = BuildPaneClipBlock(*image, Kind(), m_clipRows);
    CClipboardText::Place(*image, Kind(), m_clipRows, m_clipBlock);
}

void CClipboardCommands::CutSelection()
{
    CopySelection();
    const Side side = m_view.ActiveSide();
    const MEMORYIMAGE *image = m_view.Image(side);
    QList<int> rows = m_view.List(side)->SelectedRows();
    std::sort(rows.begin(), rows.end());
    for (int row : rows)
        if (image && IsPresent(*image, Kind(), row))
            m_cutList.push_back(row);
}

void CClipboardCommands::PasteClipboard()
{
    if (CClipboardText::OffersOnlyText())
        return CClipboardText(m_view, m_panes).Paste();
    const Bytes block = GetPaneClipboard(Kind());
    if (block.empty())
        return;
    PasteRecords(block);
}

bool CClipboardCommands::CutSourceUnchanged() const
{
    const Side source = m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right;
    const MEMORYIMAGE *image = m_view.Image(source);
    // The same contents (no new, open, read or import since), and the copied slots still hold what was
    // copied (no edit put other data there).
    return image && image->nGeneration == m_nCutSourceGeneration &&
           BuildPaneClipBlock(*image, Kind(), m_clipRows) == m_clipBlock;
}

std::string CClipboardCommands::PasteQuestion(const std::vector<int> &targets) const
{
    const Side side = m_view.ActiveSide();
    int sideId = side == CNUBOView::Left ? IDS_LEFT_SIDE : IDS_RIGHT_SIDE;
    if (SourceOf(side) == m_nClipSource)
        sideId = IDS_SAME_SIDE;
    const std::string number = Cp932ToUtf8(ToFullWidth(std::to_string(targets.front() + 1)));
    int id = targets.size() == 1 ? IDS_PASTE_ONE : IDS_PASTE_MANY;
    if (!m_cutList.empty())
        id = targets.size() == 1 ? IDS_MOVE_ONE : IDS_MOVE_MANY;
    return FormatString(id, {LoadString(sideId), number});
}

void CClipboardCommands::PasteRecords(const Bytes &block)
{
    std::vector<PaneClipRecord> records;
    if (!ParsePaneClipBlock(block, records)) {
        GetPrompter().Ask(LoadString(IDS_BAD_CLIP_BLOCK), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    // A cut whose source pane was replaced since (new, open, printer read, refresh, import, the same
    // file opened again), or whose slots were changed, no longer names slots that may be removed: the
    // paste becomes a plain copy. The same goes for data that is not the block this cut placed on the
    // clipboard.
    if (!m_cutList.empty() && (block != m_clipBlock || !CutSourceUnchanged()))
        m_cutList.clear();

    const Side side = m_view.ActiveSide();
    CNUBOListBox *list = m_view.List(side);
    const int caret = std::max(0, list->CaretIndex());
    std::vector<int> targets;
    for (size_t i = 0; i < records.size() && caret + static_cast<int>(i) < list->count(); ++i)
        targets.push_back(caret + static_cast<int>(i));
    if (targets.empty())
        return;
    const bool printer = m_view.ActiveIsPrinter();
    if (printer && Kind() == DATAKIND_GLYPH) {
        std::vector<PayloadView> glyphs;
        for (size_t i = 0; i < targets.size(); ++i)
            glyphs.push_back(PayloadView(records[i].data));
        if (!m_panes.GlyphSizeCheck(glyphs))
            return;
    }
    if (!GetPrompter().AskYesNo(PasteQuestion(targets), PromptIcon::Information))
        return;
    const int top = list->TopIndex();
    const QList<int> selected = list->SelectedRows();
    {
        // The receiving pane and the pane that a cut leaves change as one step each; a move within one
        // pane is a single step. Their models repaint both panes when the paste is done.
        const CPaneChange receiving(m_view, side);
        const CPaneChange removing(m_view, m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right);
        PasteAndRemove(targets, block, records, printer);
    }
    if (printer)
        m_view.ResetUsableCounts();
    // The lines selected before the paste stay selected, and the list where it was.
    m_view.ShowLines(side, caret, top, selected);
}

void CClipboardCommands::PasteAndRemove(std::vector<int> &targets, const Bytes &block,
                                        const std::vector<PaneClipRecord> &records, bool printer)
{
    if (CPrinterLink *link = m_panes.Link())
        link->m_nLastResult = LINK_OK;
    CComMsg progress;
    const bool fromRight = m_nClipSource == 0;
    bool rereadLater = false;
    const MoveRequest request = RequestFor(targets, records);
    std::optional<std::vector<int>> planDeletions;
    if (printer) {
        progress.SetRange(static_cast<int>(targets.size()) +
                          (fromRight ? static_cast<int>(m_cutList.size()) : 0) + 2 * Capacity());
        const LinkCode e = PasteToPrinter(targets, block, progress, static_cast<int>(m_cutList.size()),
                                          rereadLater, request, records, planDeletions);
        if (e != LINK_OK) {
            progress.Hide();
            CPaneCommands::ShowLinkError(e);
            progress.Show();
        }
        m_panes.HarmonizeGroupNames(targets);
    } else {
        PasteIntoImage(targets, request, records);
        if (fromRight)
            progress.SetRange(static_cast<int>(m_cutList.size()) + Capacity());
    }
    if (targets.empty() && !(planDeletions && !planDeletions->empty())) {
        // Nothing arrived (every record declined, or the printer could not be reached): a cut stays a
        // cut, so that trying again moves instead of copying.
        if (rereadLater)
            CPaneCommands::ShowLinkError(m_panes.EndPrinterBatch(progress));
    } else {
        // The cut lines whose records arrived are removed, but for the slots the paste wrote; a move
        // planned on the printer names the slots it leaves itself.
        m_cutList = planDeletions ? std::move(*planDeletions) : LeftSources(request, targets);
        RemoveCutSource(progress, rereadLater);
    }
    progress.hide();
}

void CClipboardCommands::PasteDragged(Side from, const std::vector<int> &rows, const Bytes &block, bool move,
                                      int row)
{
    // The drag is a copy or cut of its own for the length of this paste; the clipboard's is put back.
    const int clipSource = std::exchange(m_nClipSource, SourceOf(from));
    std::vector<int> cutList = std::exchange(m_cutList, {});
    std::vector<int> clipRows = std::exchange(m_clipRows, rows);
    Bytes clipBlock = std::exchange(m_clipBlock, block);
    const MEMORYIMAGE *source = m_view.Image(from);
    const uint64_t generation = std::exchange(m_nCutSourceGeneration, source ? source->nGeneration : 0);
    if (move && source)
        for (int r : rows)
            if (IsPresent(*source, Kind(), r))
                m_cutList.push_back(r);
    m_view.List(m_view.ActiveSide())->SetCaretIndex(row);
    PasteRecords(block);
    m_nClipSource = clipSource;
    m_cutList = std::move(cutList);
    m_clipRows = std::move(clipRows);
    m_clipBlock = std::move(clipBlock);
    m_nCutSourceGeneration = generation;
}

MoveRequest CClipboardCommands::RequestFor(const std::vector<int> &targets,
                                           const std::vector<PaneClipRecord> &records) const
{
    // Record i of the block came from the i-th copied line and goes to targets[i]; it is moved when its
    // line is one of the cut ones. A moved record past the last slot has no target: it stays.
    MoveRequest request;
    request.samePane = SourceOf(m_view.ActiveSide()) == m_nClipSource;
    for (size_t i = 0; i < records.size(); ++i) {
        MoveRecord record;
        record.target = i < targets.size() ? targets[i] : -1;
        if (i < m_clipRows.size() && std::ranges::find(m_cutList, m_clipRows[i]) != m_cutList.end())
            record.source = m_clipRows[i];
        record.empty = records[i].data.empty();
        request.records.push_back(record);
    }
    const MEMORYIMAGE *image = m_view.GetActiveImage();
    const int kind = Kind();
    request.occupied = [image, kind](int slot) { return image && IsPresent(*image, kind, slot); };
    return request;
}

void CClipboardCommands::RemoveCutSource(CComMsg &progress, bool rereadPending)
{
    const bool sourceIsPrinter = m_nClipSource == 0 && m_view.RightIsPrinter();
    if (!sourceIsPrinter) {
        const Side source = m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right;
        MEMORYIMAGE *image = m_view.Image(source);
        if (image && !m_cutList.empty()) {
            for (int index : m_cutList)
                ClearEntry(*image, Kind(), index);
        }
        // The move is complete: a second paste of the same data is a copy and removes nothing more.
        m_cutList.clear();
        return;
    }
    if (m_cutList.empty() || !m_panes.Link() || m_panes.Link()->m_nLastResult != LINK_OK) {
        // Nothing is removed: the batch that the paste left open for the removal ends here.
        if (rereadPending)
            CPaneCommands::ShowLinkError(m_panes.EndPrinterBatch(progress));
        return;
    }
    std::vector<int> chosen = m_cutList;
    // A move within the printer pane removes its sources in the paste's batch; one onto the PC is a
    // batch of its own.
    LinkCode r = LINK_OK;
    {
        const CPaneChange change(m_view, CNUBOView::Right);
        r = m_panes.DeletePrinterSlots(chosen, progress, CSnapshotKeeper::kMove);
    }
    m_view.ResetUsableCounts();
    CPaneCommands::ShowLinkError(r);
    if (r == LINK_OK)
        m_cutList.clear();
}

void CClipboardCommands::PasteIntoImage(std::vector<int> &targets, const MoveRequest &request,
                                        const std::vector<PaneClipRecord> &records)
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    std::vector<int> written;
    if (image) {
        COverwriteAnswers answers(&m_panes, Kind(), targets.size());
        const MovePlan plan = PlanMove(request, answers);
        // Every entry is made before any is stored. A record that cannot be copied is not written (its
        // source stays); in a move that lifted its records out of their slots nothing is written then.
        std::vector<MEMORYENTRY> entries;
        for (size_t i : plan.writes) {
            MEMORYENTRY entry;
            if (StoreClipRecord(entry, records[i])) {
                entries.push_back(std::move(entry));
                written.push_back(request.records[i].target);
            } else if (plan.overlapping) {
                entries.clear();
                written.clear();
                break;
            }
        }
        for (size_t k = 0; k < written.size(); ++k)
            *GetEntry(*image, Kind(), written[k]) = std::move(entries[k]);
    }
    targets = std::move(written);
}

LinkCode CClipboardCommands::PasteToPrinter(std::vector<int> &targets, const Bytes &block, CComMsg &progress,
                                            int cutCount, bool &rereadLater, const MoveRequest &request,
                                            const std::vector<PaneClipRecord> &records,
                                            std::optional<std::vector<int>> &planDeletions)
{
    rereadLater = false;
    const bool move = cutCount > 0 && m_nClipSource == 0;
    std::vector<int> changed = targets;
    if (move)
        changed.insert(changed.end(), m_cutList.begin(), m_cutList.end());
    LinkCode e = LINK_OK;
    if (!m_panes.BeginPrinterBatch(move ? CSnapshotKeeper::kMove : CSnapshotKeeper::kPaste, changed, progress,
                                   e, move ? 0 : cutCount)) {
        targets.clear();
        return e;
    }
    CWaitCursor wait;
    const bool planMove = move && MoveOverlaps(request);
    bool sent = true;
    e = m_panes.RunPrinterStep([&](CPrinterLink &link, MEMORYIMAGE &printer) {
        if (!planMove)
            return link.PasteEntries(targets, PayloadView(block), &m_panes, &progress, printer);
        // A move within the pane onto its own slots is planned on what the printer holds as read in
        // this session, every question before anything is sent; the printer then gets exactly the plan.
        MoveRequest onPrinter = request;
        const int kind = Kind();
        onPrinter.occupied = [&printer, kind](int slot) { return IsPresent(printer, kind, slot); };
        const std::unique_ptr<MEMORYIMAGE> planned =
            PlanPrinterMove(targets, onPrinter, records, planDeletions);
        if (!planned) {
            sent = false;
            return LINK_OK;
        }
        if (targets.empty())
            return LINK_OK;
        const LinkCode written = link.WriteEntries(targets, *planned, &m_panes, &progress);
        // A planned move that could not write everything deletes nothing: the read-back shows the
        // records written twice rather than lose one.
        if (written != LINK_OK)
            planDeletions->clear();
        return written;
    });
    // A move within the printer pane removes its sources in the same batch, which then ends it. A
    // paste that stopped with an error ends it at once, so the slots it wrote are seen whatever the
    // removal does.
    if (e == LINK_OK && move && sent) {
        rereadLater = true;
        return e;
    }
    return m_panes.EndPrinterBatch(progress);
}

std::unique_ptr<MEMORYIMAGE> CClipboardCommands::PlanPrinterMove(std::vector<int> &targets,
                                                                 const MoveRequest &request,
                                                                 const std::vector<PaneClipRecord> &records,
                                                                 std::optional<std::vector<int>> &deletions)
{
    COverwriteAnswers answers(&m_panes, Kind(), targets.size());
    const MovePlan plan = PlanMove(request, answers);
    targets.clear();
    // ｷｬﾝｾﾙ, or every record declined where it is: nothing to send.
    if (plan.writes.empty())
        return nullptr;
    auto planned = std::make_unique<MEMORYIMAGE>();
    for (size_t i : plan.writes) {
        const int target = request.records[i].target;
        if (records[i].data.empty())
            continue; // an empty line moved onto a used slot: that slot is deleted below
        // A record that cannot be copied would be deleted from its source unwritten: nothing is sent.
        if (!StoreClipRecord(*GetEntry(*planned, Kind(), target), records[i]))
            return nullptr;
        targets.push_back(target);
    }
    // The slots the moved records leave and the used ones that empty lines were moved onto are
    // deleted after the writes, as the sources of a move are.
    deletions.emplace();
    std::ranges::merge(plan.emptied, plan.cleared, std::back_inserter(*deletions));
    return planned;
}

} // namespace nubo
