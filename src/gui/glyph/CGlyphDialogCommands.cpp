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

CGlyphDialogCommands::CGlyphDialogCommands(CGlyphDialog &dialog, CCommandTable &table, IGlyphEditorHost *host)
    : m_dialog(dialog), m_table(table), m_pHost(host)
{
}

void CGlyphDialogCommands::Add()
{
    CCommandTable &t = m_table;
    t.Add(ID_FILE_SAVE, TableText(IDS_MENU_FILE_SAVE), QKeySequence(Qt::CTRL | Qt::Key_S));
    t.SetHandler(ID_FILE_SAVE, [this]() { m_dialog.OnSave(); });
    t.SetRule(ID_FILE_SAVE, [this]() { return m_dialog.CanSave(); });

    t.Add(ID_FILE_CLOSE, TableText(IDS_GLYPH_MENU_CLOSE));
    t.SetHandler(ID_FILE_CLOSE,
                 [this]() { QTimer::singleShot(0, &m_dialog, [this]() { m_dialog.close(); }); });

    AddEditing();

    t.Add(ID_GLYPH_FROM_CHARACTER, TableText(IDS_GLYPH_MENU_FROM_CHARACTER));
    t.SetHandler(ID_GLYPH_FROM_CHARACTER, [this]() { m_dialog.OnFromCharacter(); });
    t.Add(ID_GLYPH_TRACE, TableText(IDS_GLYPH_MENU_TRACE));
    t.SetHandler(ID_GLYPH_TRACE, [this]() { m_dialog.SetTraceShown(!m_dialog.IsTraceShown()); });
    t.SetRule(ID_GLYPH_TRACE, [this]() { return m_dialog.LastCharacter().has_value(); });
    t.SetCheckRule(ID_GLYPH_TRACE, [this]() { return m_dialog.IsTraceShown(); });

    AddFrameCommands();
    AddTools();
}

void CGlyphDialogCommands::AddEditing()
{
    CCommandTable &t = m_table;
    const auto canvas = [this]() { return m_dialog.Canvas(); };
    t.Add(ID_EDIT_UNDO, TableText(IDS_MENU_EDIT_UNDO), QKeySequence(Qt::CTRL | Qt::Key_Z));
    t.SetHandler(ID_EDIT_UNDO, [canvas]() { canvas()->Undo(); });
    t.SetRule(ID_EDIT_UNDO, [canvas]() { return canvas()->CanUndo(); });

    t.Add(ID_EDIT_CUT, TableText(IDS_GLYPH_MENU_CUT), QKeySequence(Qt::CTRL | Qt::Key_X));
    t.SetHandler(ID_EDIT_CUT, [canvas]() { canvas()->CutSelection(); });
    t.SetRule(ID_EDIT_CUT, [canvas]() { return canvas()->HasSelection(); });

    t.Add(ID_EDIT_COPY, TableText(IDS_GLYPH_MENU_COPY), QKeySequence(Qt::CTRL | Qt::Key_C));
    t.SetHandler(ID_EDIT_COPY, [canvas]() { canvas()->CopySelection(); });
    t.SetRule(ID_EDIT_COPY, [canvas]() { return canvas()->HasSelection(); });

    t.Add(ID_EDIT_PASTE, TableText(IDS_MENU_EDIT_PASTE), QKeySequence(Qt::CTRL | Qt::Key_V));
    t.SetHandler(ID_EDIT_PASTE, [this, canvas]() { canvas()->PasteClipboard(m_bScalePaste); });
    t.SetRule(ID_EDIT_PASTE, []() { return CGlyphEditCtrl::CanPaste(); });

    t.Add(ID_EDIT_DELETE, TableText(IDS_MENU_EDIT_DELETE), QKeySequence(Qt::Key_Delete));
    t.SetHandler(ID_EDIT_DELETE, [canvas]() { canvas()->DeleteSelection(); });
    t.SetRule(ID_EDIT_DELETE, [canvas]() { return canvas()->HasSelection(); });

    t.Add(ID_EDIT_SELECT_ALL, TableText(IDS_MENU_SELECT_ALL), QKeySequence(Qt::CTRL | Qt::Key_A));
    t.SetHandler(ID_EDIT_SELECT_ALL, [this]() { SelectAll(); });

    t.Add(ID_GLYPH_INVERT, TableText(IDS_GLYPH_MENU_INVERT));
    t.SetHandler(ID_GLYPH_INVERT, [canvas]() { canvas()->InvertSelection(); });
    t.Add(ID_GLYPH_SCALE_PASTE, TableText(IDS_GLYPH_MENU_SCALE_PASTE));
    t.SetHandler(ID_GLYPH_SCALE_PASTE, [this]() { m_bScalePaste = !m_bScalePaste; });
    t.SetCheckRule(ID_GLYPH_SCALE_PASTE, [this]() { return m_bScalePaste; });
    t.Add(ID_GLYPH_ROTATE_RIGHT, TableText(IDS_GLYPH_MENU_ROTATE_RIGHT));
    t.SetHandler(ID_GLYPH_ROTATE_RIGHT, [canvas]() { canvas()->RotateSelectionRight(); });
    t.Add(ID_GLYPH_ROTATE_LEFT, TableText(IDS_GLYPH_MENU_ROTATE_LEFT));
    t.SetHandler(ID_GLYPH_ROTATE_LEFT, [canvas]() { canvas()->RotateSelectionLeft(); });
}

void CGlyphDialogCommands::AddFrameCommands()
{
    CCommandTable &t = m_table;
    // The main window's commands, passed on to it.
    const std::pair<int, QString> frameCommands[] = {
        {ID_HELP_FINDER, TableText(IDS_MENU_HELP_FINDER)},
        {ID_HELP_WEBPAGE, TableText(IDS_MENU_HELP_WEBPAGE)},
        {ID_APP_ABOUT, TableText(IDS_MENU_APP_ABOUT)},
    };
    for (const auto &[id, text] : frameCommands) {
        const int command = id;
        t.Add(command, text);
        t.SetHandler(command, [this, command]() {
            if (CCommandTable *frame = m_pHost ? m_pHost->FrameCommands() : nullptr)
                frame->Execute(command);
        });
        t.SetRule(command, [this, command]() {
            CCommandTable *frame = m_pHost ? m_pHost->FrameCommands() : nullptr;
            return frame && frame->IsEnabled(command);
        });
    }

    // Keys of the main window that mean nothing here: new (Ctrl+N), refresh (F5), F1 and context
    // help (Shift+F1). They are taken so that they reach neither the editor nor the main window.
    const std::pair<int, QKeySequence> swallowed[] = {
        {ID_FILE_NEW_NUBO, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {ID_VIEW_REFRESH, QKeySequence(Qt::Key_F5)},
        {ID_HELP_F1, QKeySequence(Qt::Key_F1)},
        {ID_CONTEXT_HELP, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
    };
    for (const auto &[id, key] : swallowed) {
        t.Add(id, QString(), key);
        t.SetHandler(id, []() {});
    }
}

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
    for (const GlyphToolRow &row : GlyphToolRows()) {
        toolBar->addAction(m_table.Action(row.id));
        toolBar->addSeparator();
    }
    toolBar->adjustSize();
    return toolBar;
}

void CGlyphDialogCommands::SelectTool(int id)
{
    const GlyphToolRow *tool = FindToolById(id);
    if (!tool)
        return;
    m_dialog.Canvas()->SetTool(tool->tool);
    for (const GlyphToolRow &other : GlyphToolRows())
        m_table.Action(other.id)->setChecked(other.id == id);
}

void CGlyphDialogCommands::SelectAll()
{
    if (m_dialog.Canvas()->Tool() != kToolSelect)
        SelectTool(ID_GLYPH_TOOL_SELECT);
    m_dialog.Canvas()->SelectAll();
}

} // namespace nubo
