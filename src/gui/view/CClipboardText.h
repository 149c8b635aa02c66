#pragma once

// Address and name entries on the clipboard as plain text, for and from other programs. A copy on an
// address or name pane puts the entries as UTF-8 text (one line an entry, fields separated by TAB)
// beside the panes' own block; text that another program put there (a spreadsheet's rows, lines of a
// mail) is pasted through the import confirmation, from the caret's slot on. The panes' own block keeps
// priority: text is pasted only when the clipboard carries no block.

#include <vector>

#include "model/MemoryImage.h"
#include "view/CNUBOView.h"

namespace nubo {

class CPaneCommands;
struct ListImportPlan;

class CClipboardText {
public:
    CClipboardText(CNUBOView &view, CPaneCommands &panes);

    // Places the block of a copy of the slots rows of kind on the clipboard and, for addresses and
    // names, the text of those entries beside it.
    static void Place(const MEMORYIMAGE &image, int kind, const std::vector<int> &rows, const Bytes &block);
    // Whether the clipboard holds text (plain, or only formatted) and no block of the panes.
    static bool OffersOnlyText();

    // Pastes the clipboard's text into the active pane: refused with a message on the file and glyph
    // kinds and for text that gives no entry; otherwise shown in the import confirmation, then stored
    // from the caret's slot on as one undo step, or on the printer pane written through a printer batch.
    void Paste();

private:
    bool Confirm(int kind, ListImportPlan &plan, int firstSlot, int encodingName);
    void StoreInImage(CNUBOView::Side side, const ListImportPlan &plan, int firstSlot);
    void WriteToPrinter(const ListImportPlan &plan, int firstSlot);

    CNUBOView &m_view;
    CPaneCommands &m_panes;
};

} // namespace nubo
