#include "CEntryEditCommands.h"

#include <QDialog>

#include <memory>
#include <vector>

#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "lists/CEntryBuilder.h"
#include "lists/EntryGroupName.h"
#include "view/CEntryEditDlg.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"

namespace nubo {

namespace {

bool IsEntryKind(int kind)
{
    return kind == DATAKIND_ADDRESS || kind == DATAKIND_NAME;
}

// Copying an entry fails only when no memory is left for its bytes.
void ShowNotStored()
{
    GetPrompter().Message(LoadString(IDS_ENTRY_EDIT_NOT_STORED), PromptIcon::Exclamation);
}

// Whether a slot holds the fields and the group of an edited entry (its group name aside, which the
// pane harmonises).
bool HoldsEdit(const MEMORYENTRY *slot, const MEMORYENTRY &edited, int kind)
{
    if (!slot || !slot->bPresent || slot->wGroup != edited.wGroup)
        return false;
    CEntryBuilder now(kind);
    CEntryBuilder wanted(kind);
    now.Load(*slot);
    wanted.Load(edited);
    return now.StoredTexts() == wanted.StoredTexts();
}

} // namespace

CEntryEditCommands::CEntryEditCommands(CNUBOView &view, CPaneCommands &panes) : m_view(view), m_panes(panes)
{
}

void CEntryEditCommands::Install()
{
    m_view.Register({.id = ID_EDIT_ENTRY,
                     .textId = IDS_MENU_EDIT_ENTRY,
                     .enabled = [this]() { return CanEdit(); },
                     .action = [this]() { EditEntry(); }});
    // A double click on a line and Enter on the caret's line activate it; on the file and glyph kinds
    // activating a line does nothing.
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right}) {
        if (CNUBOListBox *list = m_view.List(side))
            QObject::connect(list, &QAbstractItemView::activated, list,
                             [this, side]() { OnActivated(side); });
    }
}

bool CEntryEditCommands::CanEdit() const
{
    const CNUBOView::Side side = m_view.ActiveSide();
    const CNUBOListBox *list = m_view.List(side);
    return IsEntryKind(m_view.CurrentKind()) && m_view.Image(side) && list && list->CaretIndex() >= 0 &&
           list->CaretIndex() < SlotCount(m_view.CurrentKind());
}

void CEntryEditCommands::OnActivated(CNUBOView::Side side)
{
    if (!IsEntryKind(m_view.CurrentKind()))
        return;
    // The activated list is the active pane: its focus made it so before the click or key came.
    if (side == m_view.ActiveSide())
        m_view.RunCommand(ID_EDIT_ENTRY);
}

void CEntryEditCommands::EditEntry()
{
    if (!CanEdit())
        return;
    const CNUBOView::Side side = m_view.ActiveSide();
    const int kind = m_view.CurrentKind();
    const int slot = m_view.List(side)->CaretIndex();
    MEMORYENTRY typed; // what was typed, when the printer did not take it
    for (;;) {
        const MEMORYIMAGE *shown = m_view.Image(side);
        if (!shown)
            return;
        CEntryEditDlg dialog(kind, typed.bPresent ? &typed : GetEntry(*shown, kind, slot), m_view.window(),
                             typed.bPresent);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        m_view.ActivateSide(side);
        const MEMORYIMAGE *image = m_view.Image(side);
        if (!accepted || !image)
            return;
        MEMORYENTRY entry;
        if (!CopyEntry(entry, dialog.Entry()))
            return ShowNotStored();
        // The builder writes no group name: the entry takes the one its group carries.
        TakeGroupName(entry, *image, kind, slot);
        if (side != CNUBOView::Right || !m_view.RightIsPrinter())
            return StoreInImage(side, slot, entry);
        WriteToPrinter(slot, entry);
        // A printer that was busy or off, or an overwrite declined, left the slot as it was: after the
        // message the dialog comes back with what was typed, to try again or cancel.
        const MEMORYIMAGE *printer = m_view.Image(side);
        if (!printer || HoldsEdit(GetEntry(*printer, kind, slot), entry, kind) || !CopyEntry(typed, entry))
            return;
    }
}

void CEntryEditCommands::StoreInImage(CNUBOView::Side side, int slot, const MEMORYENTRY &entry)
{
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image)
        return;
    const int top = m_view.List(side)->TopIndex();
    bool stored = false;
    {
        const CPaneChange change(m_view, side);
        stored = CopyEntry(*image, m_view.CurrentKind(), slot, entry);
    }
    m_view.ShowLines(side, slot, top);
    if (!stored)
        ShowNotStored();
}

void CEntryEditCommands::WriteToPrinter(int slot, const MEMORYENTRY &entry)
{
    const MEMORYIMAGE *printer = m_view.Image(CNUBOView::Right);
    // The entry goes into a copy of what the pane shows and is written from there with the overwrite
    // question of a transfer.
    auto source = std::make_unique<MEMORYIMAGE>();
    if (!printer || !CopyImage(*source, *printer) || !CopyEntry(*source, m_view.CurrentKind(), slot, entry))
        return ShowNotStored();
    std::vector<int> indexes{slot};
    m_panes.WriteToPrinterPane(indexes, *source, CSnapshotKeeper::kEdit, slot,
                               m_view.List(CNUBOView::Right)->TopIndex());
}

} // namespace nubo
