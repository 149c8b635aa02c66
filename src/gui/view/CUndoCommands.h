#pragma once

// Undo and redo on the panes that show files. Each pane keeps its own history (CNUBOView::History);
// the commands take the active pane one step back or forward and show it again. The printer pane has
// no history: while it is active both commands are disabled and their status prompt says why.

#include <QPointer>
#include <QString>

namespace nubo {

class CCommandTable;
class CNUBOView;

class CUndoCommands {
public:
    // frameCommands may be null (no frame): the prompts then stay as they are.
    CUndoCommands(CNUBOView &view, CCommandTable *frameCommands);
    CUndoCommands(const CUndoCommands &) = delete;
    CUndoCommands &operator=(const CUndoCommands &) = delete;

    // Registers undo and redo, keeps their status prompts in step with the active pane, and frees the
    // steps of a pane that got another document.
    void Install();

    void Undo() { Step(true); }
    void Redo() { Step(false); }

private:
    void Step(bool undo);
    void OnCommandsUpdated(); // runs after the command rules

    CNUBOView &m_view;
    QPointer<CCommandTable> m_pFrameCommands;
};

} // namespace nubo
