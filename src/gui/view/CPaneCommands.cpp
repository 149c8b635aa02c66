#include "CPaneCommands.h"

#include <QApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/AppState.h"
#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "glyph/CGlyph.h"
#include "link/CBatchWorker.h"
#include "link/CComMsg.h"
#include "link/COverwriteAnswers.h"
#include "link/COverwriteDlg.h"
#include "link/COverwriteDlg1.h"
#include "link/CPrinterEnvironment.h"
#include "link/CPrinterLink.h"
#include "link/CWaitCursor.h"
#include "link/LinkErrorText.h"
#include "link/MovePlan.h"
#include "lists/FullWidthText.h"
#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "safety/SnapshotRestore.h"
#include "view/CPaneChange.h"
#include "view/CWorkKeeper.h"

namespace nubo {

namespace {

bool AskInformation(int id)
{
    return GetPrompter().AskYesNo(LoadString(id), PromptIcon::Information);
}

// The clip source numbering of the panes: 1 left, 0 right.
int SourceOf(CNUBOView::Side side)
{
    return side == CNUBOView::Left ? 1 : 0;
}

} // namespace

CPaneCommands::CPaneCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers)
    : m_view(view), m_state(state), m_snapshots(state)
{
    if (printers) {
        m_pDiscovery = &printers->Discovery();
        m_pLink = std::make_unique<CPrinterLink>(*m_pDiscovery);
    }
}

CPaneCommands::~CPaneCommands() = default;

void CPaneCommands::Install()
{
    m_view.SetHandler(IDC_TRANSFER, [this]() { Transfer(); });
    m_view.SetHandler(ID_EDIT_TRANSFER_ALL, [this]() { TransferAll(); });
    m_view.SetHandler(ID_EDIT_COPY, [this]() { CopySelection(); });
    m_view.SetHandler(IDC_COPY, [this]() {
        if (!m_view.List(m_view.ActiveSide())->SelectedRows().isEmpty())
            CopySelection();
    });
    m_view.SetHandler(ID_EDIT_CUT, [this]() { CutSelection(); });
    m_view.SetHandler(ID_EDIT_PASTE, [this]() { PasteClipboard(); });
    m_view.SetHandler(IDC_PASTE, [this]() {
        if (m_view.IsCommandEnabled(ID_EDIT_PASTE))
            PasteClipboard();
        m_view.List(m_view.ActiveSide())->setFocus();
    });
    m_view.SetHandler(ID_EDIT_DELETE, [this]() { DeleteSelection(); });
}

int CPaneCommands::Kind() const
{
    return m_view.CurrentKind();
}

int CPaneCommands::Capacity() const
{
    return SlotCount(Kind());
}

bool CPaneCommands::ActiveIsPrinter() const
{
    return m_view.ActiveSide() == CNUBOView::Right && m_view.RightIsPrinter();
}

void CPaneCommands::FillList(Side side, int top)
{
    if (side == CNUBOView::Left)
        m_view.FillLeftList(top);
    else
        m_view.FillRightList(top);
}

// ---- shared operations ----

std::vector<int> CPaneCommands::CollectSlots(Side side, bool all) const
{
    std::vector<int> chosen;
    const MEMORYIMAGE *image = m_view.Image(side);
    const CNUBOListBox *list = m_view.List(side);
    if (!image)
        return chosen;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem *item = list->item(i);
        if (IsPresent(*image, Kind(), i) && (all || (item && item->isSelected())))
            chosen.push_back(i);
    }
    return chosen;
}

void CPaneCommands::ShowLinkError(int code)
{
    if (code == 0)
        return;
    const std::string text = code < LINK_BUSY ? ReportFileError(code, false) : LinkErrorText(code);
    GetPrompter().Ask(text, PromptButtons::Ok, PromptIcon::None);
}

LinkCode CPaneCommands::FindCurrentPrinter()
{
    return m_pDiscovery ? m_pDiscovery->FindPrinters() : LINK_FAILED;
}

bool CPaneCommands::GlyphSizeCheck(const std::vector<PayloadView> &glyphs)
{
    if (!m_pDiscovery)
        return true;
    CPrinterDiscovery &discovery = *m_pDiscovery;
    // Discovery only brings the current printer up to date; when it fails no model is known and every
    // size passes below. Several printers and none chosen: the choice was asked for and not made.
    if (discovery.FindPrinters() == LINK_SEVERAL_CONNECTED) {
        ShowLinkError(LINK_SEVERAL_CONNECTED);
        return false;
    }
    ORBELMODELINFO model;
    if (!discovery.GetCurrentModel(model) || model.nGlyphSizes < 0)
        return true; // no model, or one without a glyph size list: every size passes
    return GlyphSizeCheck(glyphs, model.nGlyphSizes);
}

bool CPaneCommands::GlyphSizeCheck(const std::vector<PayloadView> &glyphs, int needed)
{
    for (const PayloadView glyph : glyphs) {
        if (glyph.empty())
            continue;
        if ((GetGlyphSizeMask(glyph) & needed) != needed)
            return AskInformation(IDS_GLYPH_SIZES_MISSING);
    }
    return true;
}

bool CPaneCommands::BeginPrinterBatch(const char *command, const std::vector<int> &indexes, CComMsg &progress,
                                      LinkCode &code, int stepsAfter)
{
    code = LINK_FAILED;
    if (!m_pLink || m_pBatch)
        return false;
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->KeepNow(); // the unsaved work is kept before the printer is changed
    m_pBatch = std::make_unique<CPrinterBatch>(*m_pLink, &m_snapshots, &progress);
    m_pBatch->SetClock(m_snapshots.Clock());
    m_pBatch->SetSnapshotLimits(m_snapshots.Limits());
    m_pBatch->SetStepsAfter(stepsAfter);
    // The batch's printer work runs on a worker thread (link/CBatchWorker.h) while the window keeps
    // answering; the modal progress window is up for it, so nothing else takes input meanwhile. The
    // worker writes only the batch's own image and the link; the panes it reads (a step's source, what
    // the printer pane shows) are not changed by anything while it runs, and the panes take its results
    // on this thread once it has returned.
    progress.ShowNow();
    CBatchWorker::Run([&]() { code = m_pBatch->Begin(command, indexes); });
    if (!m_pBatch->IsOpen()) {
        progress.hide();
        TakeBatchPrinterKind();
        m_pBatch.reset();
        return false;
    }
    return true;
}

LinkCode CPaneCommands::RunPrinterStep(const CPrinterBatch::Step &step)
{
    if (!m_pBatch)
        return LINK_FAILED;
    LinkCode r = LINK_FAILED;
    CBatchWorker::Run([&]() { r = m_pBatch->Run(step); });
    return r;
}

LinkCode CPaneCommands::EndPrinterBatch(CComMsg &progress)
{
    if (!m_pBatch)
        return LINK_OK;
    // The fault is read before the read-back, which then shows what the printer holds after it.
    if (const LinkCode fault = m_pBatch->BatchCode(); fault != LINK_OK) {
        progress.Hide();
        ShowLinkError(fault);
        progress.Show();
    }
    LinkCode r = LINK_OK;
    CBatchWorker::Run([&]() { r = m_pBatch->Finish(); });
    TakeBatchPrinterKind();
    m_pBatch.reset();
    return r;
}

void CPaneCommands::TakeBatchPrinterKind()
{
    MEMORYIMAGE *right = m_view.Image(CNUBOView::Right);
    if (right && m_view.RightIsPrinter() && m_pBatch->Known())
        TakeTable(*right, m_pBatch->Printer(), Kind());
}

LinkCode CPaneCommands::WriteSlotsToPrinter(std::vector<int> &indexes, const MEMORYIMAGE &source, bool ask,
                                            const char *command)
{
    CComMsg progress;
    LinkCode r = LINK_OK;
    // The pane is replaced only when the batch ends, so a source that is the printer pane stays as it
    // was while it is written.
    if (!BeginPrinterBatch(command, indexes, progress, r)) {
        indexes.clear();
        return r;
    }
    {
        CWaitCursor wait;
        static_cast<void>(RunPrinterStep([&](CPrinterLink &link, MEMORYIMAGE &) {
            return ask ? link.WriteEntriesConfirmed(indexes, source, this, &progress)
                       : link.WriteEntries(indexes, source, this, &progress);
        }));
        r = EndPrinterBatch(progress);
    }
    progress.hide();
    m_view.repaint();
    return r;
}

LinkCode CPaneCommands::DeletePrinterSlots(std::vector<int> &indexes, CComMsg &progress, const char *command)
{
    if (indexes.empty())
        return EndPrinterBatch(progress);
    LinkCode r = LINK_OK;
    if (!m_pBatch && !BeginPrinterBatch(command, indexes, progress, r)) {
        indexes.clear();
        return r;
    }
    std::vector<int> changedSince;
    {
        CWaitCursor wait;
        const int kind = Kind();
        // The pane shows what the user chose to delete (or what was cut from it); a slot that another
        // program filled with other data since is left alone. (A slot emptied since goes to the printer,
        // which answers that it holds nothing there.)
        const MEMORYIMAGE *shown = m_view.Image(CNUBOView::Right);
        static_cast<void>(RunPrinterStep([&](CPrinterLink &link, MEMORYIMAGE &printer) {
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
                const MEMORYENTRY *now = GetEntry(printer, kind, *it);
                const MEMORYENTRY *seen = shown ? GetEntry(*shown, kind, *it) : nullptr;
                if (now && now->bPresent && seen && !SameEntry(*now, *seen)) {
                    changedSince.insert(changedSince.begin(), *it);
                    continue;
                }
                if (const LinkCode d = link.DeleteEntry(*it); d != LINK_OK)
                    return d;
                ClearEntry(printer, kind, *it);
                progress.Step();
            }
            return LINK_OK;
        }));
        r = EndPrinterBatch(progress);
    }
    progress.hide();
    m_view.repaint();
    if (!changedSince.empty()) {
        std::erase_if(indexes, [&changedSince](int slot) {
            return std::ranges::find(changedSince, slot) != changedSince.end();
        });
        GetPrompter().Ask(FormatString(IDS_CHANGED_NOT_DELETED, {SlotNumbers(changedSince)}),
                          PromptButtons::Ok, PromptIcon::Exclamation);
    }
    return r;
}

std::string CPaneCommands::SlotNumbers(const std::vector<int> &indexes)
{
    std::string numbers;
    for (int index : indexes) {
        if (!numbers.empty())
            numbers += LoadString(IDS_SLOT_NUMBER_SEPARATOR);
        numbers += Cp932ToUtf8(ToFullWidth(std::to_string(index + 1)));
    }
    return numbers;
}

void CPaneCommands::HarmonizeGroupNames(const std::vector<int> &indexes)
{
    MEMORYIMAGE *right = m_view.Image(CNUBOView::Right);
    if (!right)
        return;
    const int kind = Kind();
    std::map<uint16_t, std::string> names;
    for (int index : indexes) {
        const MEMORYENTRY *entry = GetEntry(*right, kind, index);
        if (!entry)
            continue;
        std::string text;
        const PayloadView payload = entry->Payload();
        if (const PayloadPos pos = GetGroupText(payload))
            text = StringAt(payload, *pos);
        names[entry->wGroup] = text;
    }
    for (MEMORYENTRY &entry : Table(*right, kind)) {
        if (entry.nLength == 0 || entry.wGroup == 0)
            continue;
        const auto it = names.find(entry.wGroup);
        if (it != names.end())
            SetGroupName(entry, it->second);
    }
}

// ---- overwrite questions ----

// A printer batch asks these from its worker thread; each runs on the window's thread.

void CPaneCommands::ShowNameSlotUsed(const std::string &message)
{
    CBatchWorker::OnWindowThread(
        [&]() { GetPrompter().Ask(message, PromptButtons::Ok, PromptIcon::Exclamation); });
}

bool CPaneCommands::AskOverwrite(const std::string &message)
{
    return CBatchWorker::OnWindowThread(
        [&]() { return GetPrompter().Ask(message, PromptButtons::YesNo, PromptIcon::Question) == IDYES; });
}

OverwriteAnswer CPaneCommands::AskOverwriteMany(const std::string &message)
{
    return CBatchWorker::OnWindowThread([&]() {
        if (m_askMany)
            return static_cast<OverwriteAnswer>(m_askMany(message, false));
        COverwriteDlg dialog(m_view.window());
        dialog.m_strMessage = QString::fromStdString(message);
        return static_cast<OverwriteAnswer>(dialog.Run());
    });
}

OverwriteAnswer CPaneCommands::AskNameSlotUsedMany(const std::string &message)
{
    return CBatchWorker::OnWindowThread([&]() {
        if (m_askMany)
            return static_cast<OverwriteAnswer>(m_askMany(message, true));
        COverwriteDlg1 dialog(m_view.window());
        dialog.m_strMessage = QString::fromStdString(message);
        dialog.m_nResult = OVERWRITE_SKIP;
        return static_cast<OverwriteAnswer>(dialog.Run());
    });
}

void CPaneCommands::RepaintView()
{
    CBatchWorker::OnWindowThread([this]() { m_view.repaint(); });
}

// ---- transfer ----

void CPaneCommands::Transfer()
{
    const MEMORYIMAGE *active = m_view.GetActiveImage();
    if (m_view.List(CNUBOView::Left)->count() == 0 || m_view.List(CNUBOView::Right)->count() == 0 ||
        !active || !AnyPresent(*active, Kind())) {
        GetPrompter().Ask(LoadString(IDS_CANNOT_TRANSFER), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    if (m_view.ActiveSide() == CNUBOView::Right)
        TransferToLeft(false);
    else
        TransferToRight(false);
}

void CPaneCommands::TransferAll()
{
    if (m_view.ActiveSide() == CNUBOView::Right)
        TransferToLeft(true);
    else
        TransferToRight(true);
}

void CPaneCommands::TransferToLeft(bool all)
{
    if (m_view.ActiveSide() != CNUBOView::Right)
        return;
    if (!all && CollectSlots(CNUBOView::Right, false).empty())
        return;
    if (!AskInformation(IDS_TRANSFER_LEFT))
        return;
    CopyBetweenImages(CNUBOView::Right, all);
    m_view.FillLeftList(m_view.List(CNUBOView::Right)->TopIndex());
}

void CPaneCommands::TransferToRight(bool all)
{
    if (m_view.ActiveSide() != CNUBOView::Left)
        return;
    if (!all && CollectSlots(CNUBOView::Left, false).empty())
        return;
    const MEMORYIMAGE &left = *m_view.Image(CNUBOView::Left);
    std::vector<int> indexes;
    if (m_view.RightIsPrinter()) {
        indexes = CollectSlots(CNUBOView::Left, all);
        if (indexes.empty())
            return;
        if (Kind() == DATAKIND_GLYPH) {
            std::vector<PayloadView> glyphs;
            for (int index : indexes)
                glyphs.push_back(GetEntry(left, Kind(), index)->Payload());
            if (!GlyphSizeCheck(glyphs))
                return;
        }
    }
    if (!AskInformation(IDS_TRANSFER_RIGHT))
        return;
    const int leftTop = m_view.List(CNUBOView::Left)->TopIndex();
    if (!m_view.RightIsPrinter()) {
        CopyBetweenImages(CNUBOView::Left, all);
        m_view.FillRightList(leftTop);
        return;
    }
    if (m_pLink)
        m_pLink->m_nLastResult = LINK_OK;
    const LinkCode r = WriteSlotsToPrinter(indexes, left, true, CSnapshotKeeper::kTransfer);
    HarmonizeGroupNames(indexes);
    m_view.FillRightList(leftTop);
    m_view.UpdateAddressBoxes();
    ShowLinkError(r);
    if (!indexes.empty()) {
        m_state.ResetUsableCounts();
        if (all && m_pLink && m_pLink->m_nLastResult == LINK_MEMORY_FULL)
            m_state.LimitUsableCount(indexes.back() + 1);
        m_view.FillLeftList(-1);
    }
}

void CPaneCommands::CopyBetweenImages(Side from, bool all)
{
    const Side to = from == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left;
    // The mark is set inside the change: a copy that changed no slot (every used slot declined, or
    // each copied entry the same as the one it replaced) puts the mark back as it was.
    const CPaneChange change(m_view, to);
    const MEMORYIMAGE &source = *m_view.Image(from);
    MEMORYIMAGE &target = *m_view.Image(to);
    target.bModified = 1;
    const int kind = Kind();
    const std::vector<int> indexes = CollectSlots(from, all);
    COverwriteAnswers answers(this, kind, indexes.size());
    for (int c : indexes) {
        if (IsPresent(target, kind, c)) {
            const COverwriteAnswers::Action action = answers.ForUsedSlot(c + 1);
            if (action == COverwriteAnswers::Action::Stop)
                return;
            if (action == COverwriteAnswers::Action::Skip)
                continue;
        }
        CopyEntry(target, kind, c, *GetEntry(source, kind, c));
    }
}

// ---- clipboard ----

void CPaneCommands::CopySelection()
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
    SetPaneClipboard(Kind(), m_clipBlock);
}

void CPaneCommands::CutSelection()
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

void CPaneCommands::PasteClipboard()
{
    const Bytes block = GetPaneClipboard(Kind());
    if (block.empty())
        return;
    PasteRecords(block);
}

bool CPaneCommands::CutSourceUnchanged() const
{
    const Side source = m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right;
    const MEMORYIMAGE *image = m_view.Image(source);
    // The same contents (no new, open, read or import since), and the copied slots still hold what was
    // copied (no edit put other data there).
    return image && image->nGeneration == m_nCutSourceGeneration &&
           BuildPaneClipBlock(*image, Kind(), m_clipRows) == m_clipBlock;
}

std::string CPaneCommands::PasteQuestion(const std::vector<int> &targets) const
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

void CPaneCommands::PasteRecords(const Bytes &block)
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
    const bool printer = ActiveIsPrinter();
    if (printer && Kind() == DATAKIND_GLYPH) {
        std::vector<PayloadView> glyphs;
        for (size_t i = 0; i < targets.size(); ++i)
            glyphs.push_back(PayloadView(records[i].data));
        if (!GlyphSizeCheck(glyphs))
            return;
    }
    if (!GetPrompter().AskYesNo(PasteQuestion(targets), PromptIcon::Information))
        return;
    // The receiving pane and the pane that a cut leaves change as one step each; a move within one
    // pane is a single step.
    const CPaneChange receiving(m_view, side);
    const CPaneChange removing(m_view, m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right);

    if (m_pLink)
        m_pLink->m_nLastResult = LINK_OK;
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
            ShowLinkError(e);
            progress.Show();
        }
        HarmonizeGroupNames(targets);
    } else {
        PasteIntoImage(targets, request, records);
        if (!targets.empty())
            m_view.GetActiveImage()->bModified = 1;
        if (fromRight)
            progress.SetRange(static_cast<int>(m_cutList.size()) + Capacity());
    }

    const int top = list->TopIndex();
    const QList<int> selected = list->SelectedRows();

    if (targets.empty() && !(planDeletions && !planDeletions->empty())) {
        // Nothing arrived (every record declined, or the printer could not be reached): a cut stays a
        // cut, so that trying again moves instead of copying.
        if (rereadLater)
            ShowLinkError(EndPrinterBatch(progress));
    } else {
        // The cut lines whose records arrived are removed, but for the slots the paste wrote; a move
        // planned on the printer names the slots it leaves itself.
        m_cutList = planDeletions ? std::move(*planDeletions) : LeftSources(request, targets);
        RemoveCutSource(progress, rereadLater);
    }

    m_view.RefreshActivePane(false);
    if (printer) {
        m_state.ResetUsableCounts();
        m_view.FillLeftList(-1);
    }
    list = m_view.List(side);
    for (int row : selected)
        if (QListWidgetItem *item = list->item(row))
            item->setSelected(true);
    list->SetCaretIndex(caret);
    list->SetTopIndex(top);
    m_view.ShowPreview(side);
    progress.hide();
}

void CPaneCommands::PasteDragged(Side from, const std::vector<int> &rows, const Bytes &block, bool move,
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

MoveRequest CPaneCommands::RequestFor(const std::vector<int> &targets,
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

void CPaneCommands::RemoveCutSource(CComMsg &progress, bool rereadPending)
{
    const bool sourceIsPrinter = m_nClipSource == 0 && m_view.RightIsPrinter();
    if (!sourceIsPrinter) {
        const Side source = m_nClipSource == 1 ? CNUBOView::Left : CNUBOView::Right;
        MEMORYIMAGE *image = m_view.Image(source);
        if (image && !m_cutList.empty()) {
            for (int index : m_cutList)
                ClearEntry(*image, Kind(), index);
            image->bModified = 1;
            FillList(source, -1);
        }
        // The move is complete: a second paste of the same data is a copy and removes nothing more.
        m_cutList.clear();
        return;
    }
    if (m_cutList.empty() || !m_pLink || m_pLink->m_nLastResult != LINK_OK) {
        // Nothing is removed: the batch that the paste left open for the removal ends here.
        if (rereadPending)
            ShowLinkError(EndPrinterBatch(progress));
        return;
    }
    std::vector<int> chosen = m_cutList;
    // A move within the printer pane removes its sources in the paste's batch; one onto the PC is a
    // batch of its own.
    const LinkCode r = DeletePrinterSlots(chosen, progress, CSnapshotKeeper::kMove);
    m_view.FillRightList(-1);
    m_state.ResetUsableCounts();
    m_view.FillLeftList(-1);
    m_view.UpdateAddressBoxes();
    ShowLinkError(r);
    if (r == LINK_OK)
        m_cutList.clear();
}

void CPaneCommands::PasteIntoImage(std::vector<int> &targets, const MoveRequest &request,
                                   const std::vector<PaneClipRecord> &records)
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    std::vector<int> written;
    if (image) {
        COverwriteAnswers answers(this, Kind(), targets.size());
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

LinkCode CPaneCommands::PasteToPrinter(std::vector<int> &targets, const Bytes &block, CComMsg &progress,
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
    if (!BeginPrinterBatch(move ? CSnapshotKeeper::kMove : CSnapshotKeeper::kPaste, changed, progress, e,
                           move ? 0 : cutCount)) {
        targets.clear();
        return e;
    }
    CWaitCursor wait;
    const bool planMove = move && MoveOverlaps(request);
    bool sent = true;
    e = RunPrinterStep([&](CPrinterLink &link, MEMORYIMAGE &printer) {
        if (!planMove)
            return link.PasteEntries(targets, PayloadView(block), this, &progress, printer);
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
        const LinkCode written = link.WriteEntries(targets, *planned, this, &progress);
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
    return EndPrinterBatch(progress);
}

std::unique_ptr<MEMORYIMAGE> CPaneCommands::PlanPrinterMove(std::vector<int> &targets,
                                                            const MoveRequest &request,
                                                            const std::vector<PaneClipRecord> &records,
                                                            std::optional<std::vector<int>> &deletions)
{
    COverwriteAnswers answers(this, Kind(), targets.size());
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

// ---- delete ----

void CPaneCommands::DeleteSelection()
{
    const bool printer = ActiveIsPrinter();
    if (!GetPrompter().AskYesNo(LoadString(printer ? IDS_DELETE_PRINTER : IDS_DELETE_PC),
                                PromptIcon::Question))
        return;
    const Side side = m_view.ActiveSide();
    std::vector<int> indexes = CollectSlots(side, false);
    if (!printer) {
        const CPaneChange change(m_view, side);
        MEMORYIMAGE *image = m_view.Image(side);
        for (int index : indexes)
            ClearEntry(*image, Kind(), index);
        if (!indexes.empty())
            image->bModified = 1;
        FillList(side, -1);
        return;
    }
    CComMsg progress;
    progress.SetRange(static_cast<int>(indexes.size()) + 2 * Capacity());
    const LinkCode r = DeletePrinterSlots(indexes, progress, CSnapshotKeeper::kDelete);
    m_view.FillRightList(-1);
    m_state.ResetUsableCounts();
    m_view.FillLeftList(-1);
    m_view.UpdateAddressBoxes();
    ShowLinkError(r);
}

} // namespace nubo
