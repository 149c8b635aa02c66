#pragma once

// データの編集: the address or name entry on the caret's line of the active pane, edited in the entry
// dialog (CEntryEditDlg). An empty slot gets a new entry. A file pane stores the entry as one undo
// step; on the printer pane the entry is written to its slot in a printer batch (snapshot first, the
// overwrite question of a transfer, then the kind read back). A double click on a line, and Enter on
// the caret's line, of an address or name list run the command too.

#include "model/MemoryImage.h"
#include "view/CNUBOView.h"

namespace nubo {

class CPaneCommands;

class CEntryEditCommands {
public:
    CEntryEditCommands(CNUBOView &view, CPaneCommands &panes);

    // Registers the command and lets the lists' activation run it.
    void Install();

    // Whether the command can run: an address or name pane with an image and a caret line.
    bool CanEdit() const;
    void EditEntry();

private:
    void OnActivated(CNUBOView::Side side);
    void StoreInImage(CNUBOView::Side side, int slot, const MEMORYENTRY &entry);
    void WriteToPrinter(int slot, const MEMORYENTRY &entry);

    CNUBOView &m_view;
    CPaneCommands &m_panes;
};

} // namespace nubo
