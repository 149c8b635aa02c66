/*
 * Builds a view's command families, hands them the objects they share, and has each register its
 * commands. The families are members, while the two drop and drag handlers are Qt children of this
 * object.
 */
#include "CViewCommands.h"

#include "view/CEntryDragHandler.h"
#include "view/CEntryEditCommands.h"
#include "view/CFileCommands.h"
#include "view/CFileDropHandler.h"
#include "view/CGlyphBridge.h"
#include "view/CListCommands.h"
#include "view/CNUBOView.h"
#include "view/CPaneCommands.h"
#include "view/CPrinterChoiceCommands.h"
#include "view/CRestoreCommands.h"
#include "view/CUndoCommands.h"

namespace nubo {

CViewCommands::CViewCommands(CNUBOView &view, AppState &state, CPrinterEnvironment *printers,
                             CCommandTable *frameCommands)
    : QObject(&view)
{
    setObjectName(QStringLiteral("CViewCommands"));
    // The order matters: files, glyphs, restores, printer choice and entries take a reference to
    // the panes object, and glyphs also one to files, so those two must exist first.
    m_pPanes = std::make_unique<CPaneCommands>(view, state, printers);
    m_pFiles = std::make_unique<CFileCommands>(view, state, *m_pPanes);
    m_pLists = std::make_unique<CListCommands>(view, state);
    m_pGlyphs = std::make_unique<CGlyphBridge>(view, state, *m_pPanes, *m_pFiles, frameCommands);
    m_pUndo = std::make_unique<CUndoCommands>(view, frameCommands);
    m_pRestores = std::make_unique<CRestoreCommands>(view, state, *m_pPanes);
    m_pPrinterChoice = std::make_unique<CPrinterChoiceCommands>(view, state, printers, *m_pPanes);
    m_pEntries = std::make_unique<CEntryEditCommands>(view, *m_pPanes);
    m_pPanes->Install();
    m_pFiles->Install();
    m_pLists->Install();
    m_pGlyphs->Install();
    m_pUndo->Install();
    m_pRestores->Install();
    m_pPrinterChoice->Install();
    m_pEntries->Install();
    new CFileDropHandler(view, *m_pFiles, *m_pLists, this);
    new CEntryDragHandler(view, *m_pPanes, this);
}

// Defined here because unique_ptr needs the complete family types to delete them, and the header
// only declares them.
CViewCommands::~CViewCommands() = default;

CViewCommands *CViewCommands::Of(const CNUBOView &view)
{
    // Only direct children are searched, by the name the constructor sets, so both strings must
    // stay equal.
    return view.findChild<CViewCommands *>(QStringLiteral("CViewCommands"), Qt::FindDirectChildrenOnly);
}

} // namespace nubo
