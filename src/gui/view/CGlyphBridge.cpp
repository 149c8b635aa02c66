#include "CGlyphBridge.h"

#include <QDialog>
#include <QScopeGuard>

#include <memory>

#include "app/AppState.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOListBox.h"
#include "glyph/CGlyph.h"
#include "glyph/CGlyphDialog.h"
#include "link/LinkErrorText.h"
#include "model/EntryText.h"
#include "safety/SnapshotRestore.h"
#include "view/CFileCommands.h"
#include "view/CPaneChange.h"
#include "view/CPaneCommands.h"
#include "view/CWorkKeeper.h"

namespace nubo {

CGlyphBridge::CGlyphBridge(CNUBOView &view, AppState &state, CPaneCommands &panes, CFileCommands &files,
                           CCommandTable *frameCommands)
    : m_view(view), m_state(state), m_panes(panes), m_files(files), m_pFrameCommands(frameCommands)
{
}

void CGlyphBridge::Install()
{
    m_view.Register({.id = IDC_GLYPH_EDIT,
                     .enabled = [this]() { return m_view.CurrentKind() == DATAKIND_GLYPH; },
                     .action = [this]() { EditGlyph(); }});
}

CMainFrame *CGlyphBridge::Frame() const
{
    return qobject_cast<CMainFrame *>(m_view.window());
}

void CGlyphBridge::ShowHelp(unsigned context)
{
    if (CMainFrame *frame = Frame())
        frame->WinHelp(context, HELP_CONTEXT);
}

void CGlyphBridge::SetGlyphDialog(CCommandTable *commands)
{
    if (CMainFrame *frame = Frame())
        frame->SetGlyphDialog(commands);
}

void CGlyphBridge::EditorChanged()
{
    if (CWorkKeeper *keeper = CWorkKeeper::Of(m_view))
        keeper->EditorChanged();
}

int CGlyphBridge::CaretSlot() const
{
    const int caret = m_view.List(m_view.ActiveSide())->CaretIndex();
    return caret >= 0 && caret < kGlyphSlots ? caret : 0;
}

void CGlyphBridge::EditGlyph()
{
    const CNUBOView::Side side = m_view.ActiveSide();
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image || m_view.Address(side).empty()) {
        GetPrompter().Ask(LoadString(IDS_NO_GLYPH_DATA), PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    const int slot = CaretSlot();
    const bool printer = side == CNUBOView::Right && m_view.RightIsPrinter();
    CGlyphDialog dialog(this, m_view.window());
    dialog.LoadGlyphEntry(*GetEntry(*image, DATAKIND_GLYPH, slot));
    dialog.SetModels(m_state.m_listModels);
    dialog.SetSaveDisabled(printer);
    dialog.SetReading(GetEntryCaption(*image, DATAKIND_GLYPH, slot));
    // The drawing is kept with the pane's work until the editor's result has reached the pane.
    CWorkKeeper *keeper = CWorkKeeper::Of(m_view);
    if (keeper)
        keeper->EditorOpened(side, slot, [&dialog]() { return dialog.UnsavedEntry(); });
    const auto closed = qScopeGuard([keeper]() {
        if (keeper)
            keeper->EditorClosed();
    });
    const int result = m_runEditor ? m_runEditor(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    m_view.repaint();
    if (!dialog.IsModified())
        return;
    if (!printer) {
        const CPaneChange change(m_view, side);
        CopyEntry(*image, DATAKIND_GLYPH, slot, dialog.Entry());
    } else {
        if (!m_panes.GlyphSizeCheck({dialog.Entry().Payload()}))
            return;
        // The glyph goes to the printer from an image of its own: the pane takes it only by reading
        // the printer back, so a glyph the printer never received is never shown in its slot.
        auto edited = std::make_unique<MEMORYIMAGE>();
        CopyEntry(*edited, DATAKIND_GLYPH, slot, dialog.Entry());
        std::vector<int> indexes{slot};
        LinkCode c = LINK_OK;
        {
            const CPaneChange change(m_view, CNUBOView::Right);
            c = m_panes.WriteSlotsToPrinter(indexes, *edited, false, CSnapshotKeeper::kGlyph);
        }
        m_view.ResetUsableCounts();
        if (c == LINK_UNSUPPORTED) {
            const int leftTop = m_view.List(CNUBOView::Left)->TopIndex();
            m_view.ShowLines(CNUBOView::Left, leftTop, leftTop);
        }
        // A printer that could not be reached, or a read-back that failed, is reported: otherwise the
        // pane would show an edited glyph the printer never received as if it had been written.
        CPaneCommands::ShowLinkError(c);
    }
    // The edited slot is the one selected, with the caret on it.
    m_view.ShowLines(side, slot, -1, {slot});
}

uint32_t CGlyphBridge::SaveGlyphFromEditor(const MEMORYENTRY &entry)
{
    MEMORYIMAGE *image = m_view.GetActiveImage();
    if (!image)
        return 1;
    const int slot = CaretSlot();
    {
        // Storing the glyph is one step, saved or not; a store that the save took back is none.
        // The stored glyph is a change of the pane until a save succeeds: a failed save leaves it
        // there, marked, so that closing the editor and closing the program both ask. A save that did
        // not happen at all (an untitled image whose name was not given) takes the store back, and the
        // change that altered nothing leaves the mark as it was.
        const CPaneChange change(m_view, m_view.ActiveSide());
        MEMORYENTRY kept;
        CopyEntry(kept, *GetEntry(*image, DATAKIND_GLYPH, slot));
        CopyEntry(*image, DATAKIND_GLYPH, slot, entry);
        m_files.SaveActive();
        if (image->bUntitled)
            CopyEntry(*image, DATAKIND_GLYPH, slot, kept);
    }
    return (static_cast<uint32_t>(image->bModified) & 0xFFFFu) * 65536u +
           static_cast<uint32_t>(image->bUntitled);
}

} // namespace nubo
