#include "CUndoCommands.h"
#include "app/TableText.h"

#include <QObject>

#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "view/CNUBOView.h"

namespace nubo {

CUndoCommands::CUndoCommands(CNUBOView &view, CCommandTable *frameCommands)
    : m_view(view), m_pFrameCommands(frameCommands)
{
}

void CUndoCommands::Install()
{
    m_view.Register({
        {.id = ID_EDIT_UNDO,
         .textId = IDS_MENU_EDIT_UNDO,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
         .promptId = IDS_UNDO_TEXT,
         .picture = 5,
         .enabled = [this]() { return m_view.ActiveHistoryAllows(true); },
         .action = [this]() { Undo(); }},
        {.id = ID_EDIT_REDO,
         .textId = IDS_MENU_EDIT_REDO,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Y),
         .promptId = IDS_REDO_TEXT,
         .picture = 6,
         .enabled = [this]() { return m_view.ActiveHistoryAllows(false); },
         .action = [this]() { Redo(); }},
    });
    if (!m_pFrameCommands)
        return;
    // The rules run whenever the active pane may have changed; the prompts follow them.
    QObject::connect(m_pFrameCommands, &CCommandTable::updated, &m_view, [this]() { OnCommandsUpdated(); });
    OnCommandsUpdated();
}

void CUndoCommands::OnCommandsUpdated()
{
    // A pane that got another document since its last change lets go of the old steps at once.
    for (const CNUBOView::Side side : {CNUBOView::Left, CNUBOView::Right}) {
        if (const MEMORYIMAGE *image = m_view.Image(side))
            m_view.History(side).Forget(*image);
    }
    const bool printer = m_view.IsPrinterSide(m_view.ActiveSide());
    const struct {
        int id;
        int promptId;
        int printerId;
    } commands[] = {{ID_EDIT_UNDO, IDS_UNDO_TEXT, IDS_PRINTER_UNDO},
                    {ID_EDIT_REDO, IDS_REDO_TEXT, IDS_PRINTER_REDO}};
    for (const auto &c : commands) {
        if (QAction *action = m_pFrameCommands->Action(c.id))
            action->setStatusTip(printer ? TableText(c.printerId) : PromptText(c.promptId));
    }
}

void CUndoCommands::Step(bool undo)
{
    const CNUBOView::Side side = m_view.ActiveSide();
    MEMORYIMAGE *image = m_view.Image(side);
    if (!image || m_view.IsPrinterSide(side))
        return;
    CPaneModel &model = m_view.Model(side);
    const std::optional<int> kind = undo ? model.History().UndoKind() : model.History().RedoKind();
    // The model announces the step; the pane shows the restored entries where the user was (same top
    // line and caret).
    if (!(undo ? model.Undo() : model.Redo()))
        m_view.ShowStatusText(TableText(IDS_HISTORY_LOST));
    if (kind && *kind != m_view.CurrentKind()) {
        // A change of another kind than the one shown is brought into view, so that no undo or redo
        // happens unseen.
        m_view.SelectKind(*kind);
        m_view.ActivateSide(side);
    }
    if (m_pFrameCommands)
        m_pFrameCommands->UpdateAll();
}

} // namespace nubo
