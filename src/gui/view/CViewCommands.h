#pragma once

// Owns the view's command families (panes and clipboard, files, lists, the glyph editor bridge, undo
// and redo, restoring, the choice of the printer, the editing of one entry), each of which registers
// its commands, and the handlers of files dropped on the panes and of entries dragged between the
// lists.
// It lives as long as the view: it is a child object of it.

#include <QObject>

#include <memory>

namespace nubo {

class AppState;
class CCommandTable;
class CEntryEditCommands;
class CFileCommands;
class CGlyphBridge;
class CListCommands;
class CNUBOView;
class CPaneCommands;
class CPrinterChoiceCommands;
class CPrinterEnvironment;
class CUndoCommands;
class CRestoreCommands;

class CViewCommands : public QObject {
    Q_OBJECT
public:
    CViewCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers,
                  CCommandTable *frameCommands);
    ~CViewCommands() override;

    // The commands of a view that has them installed; null for another view.
    static CViewCommands *Of(const CNUBOView &view);

    CPaneCommands &Panes() { return *m_pPanes; }
    CFileCommands &Files() { return *m_pFiles; }
    CListCommands &Lists() { return *m_pLists; }
    CGlyphBridge &Glyphs() { return *m_pGlyphs; }
    CUndoCommands &Undo() { return *m_pUndo; }
    CRestoreCommands &Restores() { return *m_pRestores; }
    CPrinterChoiceCommands &PrinterChoice() { return *m_pPrinterChoice; }
    CEntryEditCommands &Entries() { return *m_pEntries; }

private:
    std::unique_ptr<CPaneCommands> m_pPanes;
    std::unique_ptr<CFileCommands> m_pFiles;
    std::unique_ptr<CListCommands> m_pLists;
    std::unique_ptr<CGlyphBridge> m_pGlyphs;
    std::unique_ptr<CUndoCommands> m_pUndo;
    std::unique_ptr<CRestoreCommands> m_pRestores;
    std::unique_ptr<CPrinterChoiceCommands> m_pPrinterChoice;
    std::unique_ptr<CEntryEditCommands> m_pEntries;
};

} // namespace nubo
