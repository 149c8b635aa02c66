/*
 * Registers the glyph editor window's commands in a command table, then builds the menus and the
 * vertical tool bar from the actions that table hands back. Add() has to run before CreateMenus()
 * and CreateToolBar(), because both look actions up by id instead of making their own. The
 * handlers capture this object and ask the dialog, its canvas or the host at the moment they run,
 * so this object must outlive their use. A tool choice passes through SelectTool(), which sets the
 * canvas first and the check marks after it.
 */
#include "CGlyphDialogCommands.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

#include "CGlyphDialog.h"
#include "CGlyphEditCtrl.h"
#include "GlyphImages.h"
#include "GlyphToolTable.h"
#include "IGlyphEditorHost.h"
#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/TableText.h"

namespace nubo {

// The dialog and the table are held by reference and must outlive this object. host may be null:
// the commands meant for the main window are then still registered, but stay disabled.
CGlyphDialogCommands::CGlyphDialogCommands(CGlyphDialog &dialog, CCommandTable &table, IGlyphEditorHost *host)
    : m_dialog(dialog), m_table(table), m_pHost(host)
{
}

void CGlyphDialogCommands::Add()
{
    // Closing goes through a zero timer, so the dialog closes from the event loop once the
    // handling of the triggering action has returned. With the dialog as the timer's context, the
    // call is dropped if the dialog is destroyed first.
    const CommandRow file[] = {
        {.id = ID_FILE_SAVE,
         .textId = IDS_MENU_FILE_SAVE,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_S),
         .enabled = [this]() { return m_dialog.CanSave(); },
         .action = [this]() { m_dialog.OnSave(); }},
        {.id = ID_FILE_CLOSE,
         .textId = IDS_GLYPH_MENU_CLOSE,
         .action = [this]() { QTimer::singleShot(0, &m_dialog, [this]() { m_dialog.close(); }); }},
    };
    for (const CommandRow &row : file)
        m_table.Add(row);
    AddEditing();
    // The trace row can be used only once the dialog has a last character. Its action and its
    // check rule work on the same dialog flag, so the check mark needs no state of its own.
    const CommandRow characters[] = {
        {.id = ID_GLYPH_FROM_CHARACTER,
         .textId = IDS_GLYPH_MENU_FROM_CHARACTER,
         .action = [this]() { m_dialog.OnFromCharacter(); }},
        {.id = ID_GLYPH_TRACE,
         .textId = IDS_GLYPH_MENU_TRACE,
         .enabled = [this]() { return m_dialog.LastCharacter().has_value(); },
         .action = [this]() { m_dialog.SetTraceShown(!m_dialog.IsTraceShown()); },
         .checked = [this]() { return m_dialog.IsTraceShown(); }},
    };
    for (const CommandRow &row : characters)
        m_table.Add(row);
    AddFrameCommands();
    AddTools();
}

void CGlyphDialogCommands::AddEditing()
{
    // Fetches the canvas from the dialog at each call, so no row keeps a canvas pointer from the
    // time of registration.
    const auto canvas = [this]() { return m_dialog.Canvas(); };
    const auto selection = [canvas]() { return canvas()->HasSelection(); };
    // Paste reads m_bScalePaste when it runs, not when it is registered. The flag starts true, so
    // the first paste is scaled; after one use of ID_GLYPH_SCALE_PASTE the next paste passes
    // false. The paste rule looks at the clipboard alone and needs no selection, unlike cut, copy
    // and delete.
    const CommandRow rows[] = {
        {.id = ID_EDIT_UNDO,
         .textId = IDS_MENU_EDIT_UNDO,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_Z),
         .enabled = [canvas]() { return canvas()->CanUndo(); },
         .action = [canvas]() { canvas()->Undo(); }},
        {.id = ID_EDIT_CUT,
         .textId = IDS_GLYPH_MENU_CUT,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_X),
         .enabled = selection,
         .action = [canvas]() { canvas()->CutSelection(); }},
        {.id = ID_EDIT_COPY,
         .textId = IDS_GLYPH_MENU_COPY,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_C),
         .enabled = selection,
         .action = [canvas]() { canvas()->CopySelection(); }},
        {.id = ID_EDIT_PASTE,
         .textId = IDS_MENU_EDIT_PASTE,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_V),
         .enabled = []() { return CGlyphEditCtrl::CanPaste(); },
         .action = [this, canvas]() { canvas()->PasteClipboard(m_bScalePaste); }},
        {.id = ID_EDIT_DELETE,
         .textId = IDS_MENU_EDIT_DELETE,
         .shortcut = QKeySequence(Qt::Key_Delete),
         .enabled = selection,
         .action = [canvas]() { canvas()->DeleteSelection(); }},
        {.id = ID_EDIT_SELECT_ALL,
         .textId = IDS_MENU_SELECT_ALL,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
         .action = [this]() { SelectAll(); }},
        {.id = ID_GLYPH_INVERT,
         .textId = IDS_GLYPH_MENU_INVERT,
         .action = [canvas]() { canvas()->InvertSelection(); }},
        {.id = ID_GLYPH_SCALE_PASTE,
         .textId = IDS_GLYPH_MENU_SCALE_PASTE,
         .action = [this]() { m_bScalePaste = !m_bScalePaste; },
         .checked = [this]() { return m_bScalePaste; }},
        {.id = ID_GLYPH_ROTATE_RIGHT,
         .textId = IDS_GLYPH_MENU_ROTATE_RIGHT,
         .action = [canvas]() { canvas()->RotateSelectionRight(); }},
        {.id = ID_GLYPH_ROTATE_LEFT,
         .textId = IDS_GLYPH_MENU_ROTATE_LEFT,
         .action = [canvas]() { canvas()->RotateSelectionLeft(); }},
    };
    for (const CommandRow &row : rows)
        m_table.Add(row);
}

void CGlyphDialogCommands::AddFrameCommands()
{
    // The main window's commands, passed on to it.
    for (const auto &[id, textId] :
         {std::pair{ID_HELP_FINDER, IDS_MENU_HELP_FINDER}, std::pair{ID_HELP_WEBPAGE, IDS_MENU_HELP_WEBPAGE},
          std::pair{ID_APP_ABOUT, IDS_MENU_APP_ABOUT}}) {
        const int command = id;
        // Null both without a host and when the host returns no table. The enabling rule then
        // gives false, and the action tests again, because the host's answer may have changed
        // since the rule was last asked.
        const auto frame = [this]() { return m_pHost ? m_pHost->FrameCommands() : nullptr; };
        m_table.Add({.id = command,
                     .textId = textId,
                     .enabled = [frame, command]() { return frame() && frame()->IsEnabled(command); },
                     .action =
                         [frame, command]() {
                             if (CCommandTable *table = frame())
                                 table->Execute(command);
                         }});
    }

    // Keys of the main window that mean nothing here: new (Ctrl+N), refresh (F5), F1 and context
    // help (Shift+F1). They are taken so that they reach neither the editor nor the main window.
    for (const auto &[id, key] : {std::pair{ID_FILE_NEW_NUBO, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                  std::pair{ID_VIEW_REFRESH, QKeySequence(Qt::Key_F5)},
                                  std::pair{ID_HELP_F1, QKeySequence(Qt::Key_F1)},
                                  std::pair{ID_CONTEXT_HELP, QKeySequence(Qt::SHIFT | Qt::Key_F1)}})
        m_table.Add({.id = id, .shortcut = key, .action = []() {}});
}

// Makes one checkable action for each row of the tool table, so a tool added there gets its
// command and its button without a change here. The group belongs to the dialog and lets one tool
// at most be checked.
void CGlyphDialogCommands::AddTools()
{
    auto *tools = new QActionGroup(&m_dialog);
    tools->setExclusive(true);
    for (const GlyphToolRow &row : GlyphToolRows()) {
        const int id = row.id;
        QAction *action = m_table.Add(id, TipText(id));
        action->setIcon(ToolIcon(row, m_dialog.palette()));
        action->setCheckable(true);
        tools->addAction(action);
        m_table.SetHandler(id, [this, id]() { SelectTool(id); });
        // Compares with the canvas's current tool rather than the last command chosen, so the mark
        // is also right after SelectAll() has switched tools. The tool number is captured by
        // value.
        m_table.SetCheckRule(id, [this, tool = row.tool]() { return m_dialog.Canvas()->Tool() == tool; });
    }
}

void CGlyphDialogCommands::CreateMenus(QMenuBar &menuBar, QObject *filter)
{
    const auto command = [this](int id) { return m_table.Action(id); };
    QMenu *file = menuBar.addMenu(TableText(IDS_MENU_FILE));
    file->addAction(command(ID_FILE_SAVE));
    file->addAction(command(ID_FILE_CLOSE));

    QMenu *edit = menuBar.addMenu(TableText(IDS_MENU_EDIT));
    edit->addAction(command(ID_EDIT_UNDO));
    edit->addSeparator();
    // The casts to int give the braced list a single element type, which the range loop needs,
    // whatever types the ids are declared with.
    for (int id : {int(ID_EDIT_CUT), int(ID_EDIT_COPY), int(ID_EDIT_PASTE), int(ID_EDIT_DELETE),
                   int(ID_EDIT_SELECT_ALL), int(ID_GLYPH_INVERT), int(ID_GLYPH_SCALE_PASTE)})
        edit->addAction(command(id));
    QMenu *rotate = edit->addMenu(TableText(IDS_GLYPH_MENU_ROTATE));
    rotate->addAction(command(ID_GLYPH_ROTATE_RIGHT));
    rotate->addAction(command(ID_GLYPH_ROTATE_LEFT));
    edit->addSeparator();
    edit->addAction(command(ID_GLYPH_FROM_CHARACTER));
    edit->addAction(command(ID_GLYPH_TRACE));

    QMenu *help = menuBar.addMenu(TableText(IDS_MENU_HELP));
    help->addAction(command(ID_HELP_FINDER));
    help->addSeparator();
    help->addAction(command(ID_HELP_WEBPAGE));
    help->addAction(command(ID_APP_ABOUT));

    // An event filter sees only the events of the object it is installed on, so the rotate submenu
    // needs its own besides the edit menu that holds it.
    for (QMenu *menu : {file, edit, rotate, help})
        menu->installEventFilter(filter);
}

QToolBar *CGlyphDialogCommands::CreateToolBar(QWidget *parent)
{
    auto *toolBar = new QToolBar(parent);
    toolBar->setObjectName(QStringLiteral("toolbar"));
    toolBar->setAccessibleName(TableText(IDS_GLYPH_TOOLBAR_NAME));
    toolBar->setOrientation(Qt::Vertical);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 15));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The buttons follow the order of the tool table and use the actions made in AddTools(), so
    // icon, check mark and handler come with them. The size is adjusted after this loop, when all
    // buttons are in.
    for (const GlyphToolRow &row : GlyphToolRows()) {
        toolBar->addAction(m_table.Action(row.id));
        toolBar->addSeparator();
    }
    toolBar->adjustSize();
    return toolBar;
}

// An id that is not in the tool table leaves both the canvas and the check marks as they were.
void CGlyphDialogCommands::SelectTool(int id)
{
    const GlyphToolRow *tool = FindToolById(id);
    if (!tool)
        return;
    m_dialog.Canvas()->SetTool(tool->tool);
    // Sets the mark of every tool, because SelectAll() gets here without a click on a tool's
    // action that would have checked it.
    for (const GlyphToolRow &other : GlyphToolRows())
        m_table.Action(other.id)->setChecked(other.id == id);
}

void CGlyphDialogCommands::SelectAll()
{
    // Switches tools before selecting, since a selection belongs to the selection tool and is
    // dropped on leaving it. If that tool is already active, the switch is skipped.
    if (m_dialog.Canvas()->Tool() != kToolSelect)
        SelectTool(ID_GLYPH_TOOL_SELECT);
    m_dialog.Canvas()->SelectAll();
}

} // namespace nubo
