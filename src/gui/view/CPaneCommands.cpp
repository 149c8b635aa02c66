/*
 * Turns the user's transfer and delete commands into changes of the two panes. An action first
 * collects the present slots it concerns and asks the user. Then it either edits the target image
 * in memory inside a change bracket or hands the slots to a printer batch. Such a batch must go
 * through begin, steps and end in that order, and one member holds it while open, so a later
 * delete can continue a batch that another command began. Printer work runs on a worker thread,
 * and the questions it raises are sent back to the window's thread.
 */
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
#include "lists/FullWidthText.h"
#include "model/Cp932Codec.h"
#include "model/FileErrors.h"
#include "safety/SnapshotRestore.h"
#include "view/CPaneChange.h"
#include "view/CWorkKeeper.h"

namespace nubo {

namespace {

// Yes/no question with the information icon; true means go on.
bool AskInformation(int id)
{
    return GetPrompter().AskYesNo(LoadString(id), PromptIcon::Information);
}

} // namespace

// Without a printer environment the discovery pointer and the link both stay null, and the printer
// operations below test for that. The discovery is borrowed from the environment, which must
// therefore outlive this object, while the link is owned here.
CPaneCommands::CPaneCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers)
    : m_view(view), m_state(state), m_snapshots(state)
{
    if (printers) {
        m_pDiscovery = &printers->Discovery();
        m_pLink = std::make_unique<CPrinterLink>(*m_pDiscovery);
    }
    m_pClipboard = std::make_unique<CClipboardCommands>(view, *this);
}

// Defined here because the header only forward-declares the link type, and its unique_ptr needs
// the complete type to destroy it.
CPaneCommands::~CPaneCommands() = default;

void CPaneCommands::Install()
{
    CNUBOView &v = m_view;
    // The actions capture this object and the view by reference, so both must still exist whenever
    // a registered command runs.
    v.Register({
        // The form's button is always enabled: it explains itself when there is nothing to transfer.
        {.id = IDC_TRANSFER, .action = [this]() { Transfer(); }},
        {.id = ID_EDIT_TRANSFER_ALL,
         .textId = IDS_MENU_TRANSFER_ALL,
         .enabled = [&v]() { return v.BothListsFilled() && v.ActiveHasPresentEntry(); },
         .action = [this]() { TransferAll(); }},
        {.id = ID_EDIT_DELETE,
         .textId = IDS_MENU_EDIT_DELETE,
         .shortcut = QKeySequence(Qt::Key_Delete),
         .picture = 3,
         .enabled = [&v]() { return v.ActiveHasSelection(); },
         .action = [this]() { DeleteSelection(); }},
        {.id = ID_EDIT_SELECT_ALL,
         .textId = IDS_MENU_SELECT_ALL,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
         .enabled = [&v]() { return v.ActiveHasPresentEntry(); },
         .action = [&v]() { v.SelectAll(); }},
    });
    m_pClipboard->Install();
}

int CPaneCommands::Kind() const
{
    return m_view.CurrentKind();
}

int CPaneCommands::Capacity() const
{
    return SlotCount(Kind());
}

// Tells the two ways of changing a pane apart: true means the change has to go through a printer
// batch, false that the image is edited in memory.
bool CPaneCommands::ActiveIsPrinter() const
{
    return m_view.ActiveSide() == CNUBOView::Right && m_view.RightIsPrinter();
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
    // The numeric order of the codes matters here: values below LINK_BUSY are file errors, the
    // others link errors.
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
    // A negative size mask means that the model has no size list, which is different from a mask
    // of zero.
    if (!discovery.GetCurrentModel(model) || model.nGlyphSizes < 0)
        return true; // no model, or one without a glyph size list: every size passes
    return GlyphSizeCheck(glyphs, model.nGlyphSizes);
}

bool CPaneCommands::GlyphSizeCheck(const std::vector<PayloadView> &glyphs, int needed)
{
    for (const PayloadView glyph : glyphs) {
        if (glyph.empty())
            continue;
        // Every bit of needed must be present in the glyph's mask: needed 7 with a glyph mask of 5
        // gives 5, so the question is asked, while a mask of 15 gives 7 and passes. The first
        // glyph that lacks a size decides for the whole list, so the user is asked at most once. A
        // needed of 0 lets everything pass.
        if ((GetGlyphSizeMask(glyph) & needed) != needed)
            return AskInformation(IDS_GLYPH_SIZES_MISSING);
    }
    return true;
}

bool CPaneCommands::BeginPrinterBatch(const char *command, const std::vector<int> &indexes, CComMsg &progress,
                                      LinkCode &code, int stepsAfter)
{
    // This is the answer when there is no link or a batch is already open, since batches do not
    // nest. Otherwise Begin replaces it.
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
    // The batch is asked whether it is open instead of testing the code, because the code is
    // LINK_OK too when the user chose to stop.
    if (!m_pBatch->IsOpen()) {
        progress.hide();
        // The pane takes over whatever was read before the batch object holding it is destroyed.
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
    // The lambda writes to a local by reference, which works because Run returns only after the
    // work is done.
    CBatchWorker::Run([&]() { r = m_pBatch->Run(step); });
    return r;
}

LinkCode CPaneCommands::EndPrinterBatch(CComMsg &progress)
{
    // Having nothing open counts as success, so a caller may end a batch without knowing whether
    // one was begun.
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
    // The order is fixed: Finish reads the printer back, the pane then takes the result out of the
    // batch, and only then is the batch destroyed.
    TakeBatchPrinterKind();
    m_pBatch.reset();
    return r;
}

void CPaneCommands::TakeBatchPrinterKind()
{
    MEMORYIMAGE *right = m_view.Image(CNUBOView::Right);
    // Only the current kind's table is replaced, and only when the batch knows its contents;
    // otherwise the pane keeps what it shows.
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
        // An empty list tells the caller that no slot was written, so it neither harmonises names
        // nor resets the usable counts.
        indexes.clear();
        return r;
    }
    {
        CWaitCursor wait;
        // The step's code is dropped here because the batch remembers its fault, and
        // EndPrinterBatch shows it. The link trims indexes to the slots written.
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
    // With no slot to delete, a batch left open by a move's paste must still be ended, or the
    // session would stay open.
    if (indexes.empty())
        return EndPrinterBatch(progress);
    LinkCode r = LINK_OK;
    // An open batch is continued; only without one does the delete begin its own.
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
            // Going from the last slot to the first, skipped slots are put at the front of
            // changedSince, so it ends up ascending: visiting 9, 4, 2 gives 2, 4, 9.
            for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
                const MEMORYENTRY *now = GetEntry(printer, kind, *it);
                const MEMORYENTRY *seen = shown ? GetEntry(*shown, kind, *it) : nullptr;
                if (now && now->bPresent && seen && !SameEntry(*now, *seen)) {
                    changedSince.insert(changedSince.begin(), *it);
                    continue;
                }
                if (const LinkCode d = link.DeleteEntry(*it); d != LINK_OK)
                    return d;
                // The batch's own image is cleared as well, so the pane is right even if the later
                // read-back is incomplete.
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
        // Slots left alone are taken out of the list, so the caller does not count them as
        // deleted.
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
        // Slots count from 0 inside and from 1 for the user: indexes 0 and 4 are shown as 1 and 5,
        // in full-width digits.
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
    // Maps a group number to the name found in the written entries. If two written entries share a
    // group but differ in name, the later index wins.
    std::map<uint16_t, std::string> names;
    for (int index : indexes) {
        const MEMORYENTRY *entry = GetEntry(*right, kind, index);
        if (!entry)
            continue;
        // An entry without a group text leaves this empty, and that empty name is then given to
        // its group too.
        std::string text;
        const PayloadView payload = entry->Payload();
        if (const PayloadPos pos = GetGroupText(payload))
            text = StringAt(payload, *pos);
        names[entry->wGroup] = text;
    }
    for (MEMORYENTRY &entry : Table(*right, kind)) {
        // Empty slots and group 0, which stands for no group, are passed over.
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
    // Any answer other than yes counts as no.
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
    // The button can be pressed at any time, so the conditions that would otherwise disable it are
    // tested here and answered with a message.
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
    // An empty selection ends quietly, before the user is asked to confirm anything.
    if (!all && CollectSlots(CNUBOView::Right, false).empty())
        return;
    if (!AskInformation(IDS_TRANSFER_LEFT))
        return;
    CopyBetweenImages(CNUBOView::Right, all);
    const int rightTop = m_view.List(CNUBOView::Right)->TopIndex();
    // The caret and the top line both take the source's top line, so the two panes show the same
    // slots side by side.
    m_view.ShowLines(CNUBOView::Left, rightTop, rightTop);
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
        // The printer path needs the slots before the confirmation, for the glyph size check. For
        // a file pane CopyBetweenImages collects them itself.
        indexes = CollectSlots(CNUBOView::Left, all);
        if (indexes.empty())
            return;
        if (Kind() == DATAKIND_GLYPH) {
            std::vector<PayloadView> glyphs;
            // GetEntry can be dereferenced because CollectSlots returns present slots only.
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
        m_view.ShowLines(CNUBOView::Right, leftTop, leftTop);
        return;
    }
    WriteToPrinterPane(indexes, left, CSnapshotKeeper::kTransfer, leftTop, leftTop);
    // When the printer's memory ran full during a transfer of everything, the last slot written
    // marks the limit: if index 11 was the last, 12 slots are usable. This has to follow
    // WriteToPrinterPane, which resets the counts and would undo it.
    if (!indexes.empty() && all && m_pLink && m_pLink->m_nLastResult == LINK_MEMORY_FULL)
        m_view.LimitUsableCount(indexes.back() + 1);
}

void CPaneCommands::WriteToPrinterPane(std::vector<int> &indexes, const MEMORYIMAGE &source,
                                       const char *command, int caret, int top)
{
    // Clears the result of an earlier operation, so a memory-full code seen afterwards belongs to
    // this write.
    if (m_pLink)
        m_pLink->m_nLastResult = LINK_OK;
    LinkCode r = LINK_OK;
    {
        // The inner scope closes the bracket, and so announces the change, before the lines are
        // scrolled and a message may wait for the user.
        const CPaneChange change(m_view, CNUBOView::Right);
        r = WriteSlotsToPrinter(indexes, source, true, command);
        HarmonizeGroupNames(indexes);
    }
    m_view.ShowLines(CNUBOView::Right, caret, top);
    ShowLinkError(r);
    if (!indexes.empty())
        m_view.ResetUsableCounts();
}

void CPaneCommands::CopyBetweenImages(Side from, bool all)
{
    const Side to = from == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left;
    // The model marks the pane when the copy changed a slot: one that changed none (every used slot
    // declined, or each copied entry the same as the one it replaced) leaves the mark as it was.
    const CPaneChange change(m_view, to);
    const MEMORYIMAGE &source = *m_view.Image(from);
    MEMORYIMAGE &target = *m_view.Image(to);
    const int kind = Kind();
    const std::vector<int> indexes = CollectSlots(from, all);
    COverwriteAnswers answers(this, kind, indexes.size());
    for (int c : indexes) {
        if (IsPresent(target, kind, c)) {
            // The question is asked with the slot number as the user sees it, counted from 1.
            const COverwriteAnswers::Action action = answers.ForUsedSlot(c + 1);
            // Entries copied before the stop remain, and the bracket's destructor still makes them
            // one undo step.
            if (action == COverwriteAnswers::Action::Stop)
                return;
            if (action == COverwriteAnswers::Action::Skip)
                continue;
        }
        CopyEntry(target, kind, c, *GetEntry(source, kind, c));
    }
}

// ---- delete ----

void CPaneCommands::DeleteSelection()
{
    // Read once before the question, so that the wording and the path taken agree.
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
        return;
    }
    CComMsg progress;
    // One step for each slot plus two readings of the whole kind, before and after: 3 slots with a
    // capacity of 50 give 103.
    progress.SetRange(static_cast<int>(indexes.size()) + 2 * Capacity());
    LinkCode r = LINK_OK;
    {
        const CPaneChange change(m_view, CNUBOView::Right);
        r = DeletePrinterSlots(indexes, progress, CSnapshotKeeper::kDelete);
    }
    m_view.ResetUsableCounts();
    ShowLinkError(r);
}

} // namespace nubo
