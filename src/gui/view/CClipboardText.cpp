#include "CClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <memory>
#include <numeric>

#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
// The list results name a field "slots", which Qt keeps as a keyword of its own.
#undef slots
#include "lists/EntryClipboardText.h"
#include "lists/ListCommand.h"
#include "view/CListImportDialog.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"
#include "view/CWorkKeeper.h"
#include "view/PaneClipboard.h"

namespace nubo {

namespace {

bool IsListKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

void Refuse(int id)
{
    GetPrompter().Message(LoadString(id), PromptIcon::Exclamation);
}

} // namespace

CClipboardText::CClipboardText(CNUBOView &view, CPaneCommands &panes) : m_view(view), m_panes(panes) {}

void CClipboardText::Place(const MEMORYIMAGE &image, int kind, const std::vector<int> &rows,
                           const Bytes &block)
{
    QMimeData *data = NewPaneClipData(kind, block);
    if (IsListKind(kind)) {
        std::vector<const MEMORYENTRY *> entries;
        for (int row : rows)
            entries.push_back(GetEntry(image, kind, row));
        data->setText(QString::fromStdString(EntriesToClipboardText(entries, kind)));
    }
    QApplication::clipboard()->setMimeData(data);
}

bool CClipboardText::OffersOnlyText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !CarriesPaneEntries(*data);
}

void CClipboardText::Paste()
{
    const int kind = m_view.CurrentKind();
    if (!IsListKind(kind)) {
        Refuse(IDS_PASTE_TEXT_KIND);
        return;
    }
    const CNUBOView::Side side = m_view.ActiveSide();
    if (!m_view.Image(side))
        return;
    const QString clipped = QApplication::clipboard()->text();
    // Blanks and empty lines alone are no entries (a list file's empty line is an empty entry).
    if (clipped.trimmed().isEmpty()) {
        Refuse(IDS_PASTE_TEXT_EMPTY);
        return;
    }
    const std::string text = clipped.toStdString();
    // Text larger than any list the slots can take is no list of entries; it is not read at all.
    if (text.size() > ListFileSizeLimit(kind)) {
        Refuse(IDS_PASTE_TEXT_TOO_LARGE);
        return;
    }
    const int caret = std::max(0, m_view.List(side)->CaretIndex());
    ListImportPlan plan;
    plan.ok = plan.preview.ReadText(text, kind, size_t(caret));
    // Records that were all left out as blank are still shown, so that the confirmation tells why.
    if (!plan.ok || (plan.preview.Rows().empty() && plan.preview.Blank() == 0)) {
        Refuse(IDS_PASTE_TEXT_EMPTY);
        return;
    }
    const bool confirmed = Confirm(kind, plan, caret);
    m_view.ActivateSide(side);
    if (!confirmed)
        return;
    if (side == CNUBOView::Right && m_view.RightIsPrinter())
        WriteToPrinter(plan, caret);
    else
        StoreInImage(side, plan, caret);
}

bool CClipboardText::Confirm(int kind, ListImportPlan &plan, int firstSlot)
{
    // The text's encoding is known (the clipboard's text is Unicode): there is nothing to choose.
    CListImportDialog dialog(kind, std::move(plan), nullptr, m_view.window(), firstSlot);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    plan = dialog.Plan();
    return confirmed;
}

void CClipboardText::StoreInImage(CNUBOView::Side side, const ListImportPlan &plan, int firstSlot)
{
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    // The work so far is kept before the paste changes many slots at once.
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->KeepNow();
    const int top = m_view.List(side)->TopIndex();
    bool stored = false;
    {
        const CPaneChange change(m_view, side);
        stored = plan.preview.ApplyTo(*image, size_t(firstSlot));
    }
    m_view.ShowLines(side, firstSlot, top);
    if (!stored)
        Refuse(IDS_LIST_READ_FAILED);
    else if (plan.preview.Replaced() > 0)
        GetPrompter().Message(
            FormatString(IDS_LIST_REPLACED_CHARS, {std::to_string(plan.preview.Replaced())}),
            PromptIcon::Exclamation);
}

void CClipboardText::WriteToPrinter(const ListImportPlan &plan, int firstSlot)
{
    const MEMORYIMAGE *printer = m_view.Image(CNUBOView::Right);
    // The rows go into a copy of what the pane shows, so that each slot keeps its group number, and
    // are written from there with the overwrite questions of a transfer.
    auto source = std::make_unique<MEMORYIMAGE>();
    if (!printer || !CopyImage(*source, *printer) || !plan.preview.ApplyTo(*source, size_t(firstSlot))) {
        Refuse(IDS_LIST_READ_FAILED);
        return;
    }
    // The rows were read for the slots from firstSlot on: none runs past the last slot.
    std::vector<int> indexes(plan.preview.Rows().size());
    std::iota(indexes.begin(), indexes.end(), firstSlot);
    m_panes.WriteToPrinterPane(indexes, *source, CSnapshotKeeper::kPaste, firstSlot,
                               m_view.List(CNUBOView::Right)->TopIndex());
}

} // namespace nubo
