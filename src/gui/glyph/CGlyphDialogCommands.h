#pragma once

// The commands of the glyph editor window, each with its text, key, enabling rule and action in one
// place: saving and closing, the editing commands on the canvas (with 回転 and the pasting scale), the
// character commands, the drawing tools, the main window's commands the editor passes on (help topics,
// About, the web page) and the main window's keys it takes so that they do nothing here. The menus and
// the tool bar are built from them.

class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

namespace nubo {

class CCommandTable;
class CGlyphDialog;
class IGlyphEditorHost;

class CGlyphDialogCommands {
public:
    CGlyphDialogCommands(CGlyphDialog &dialog, CCommandTable &table, IGlyphEditorHost *host);

    // Adds every command to the table.
    void Add();
    // The menus in menuBar; events of each menu go to filter.
    void CreateMenus(QMenuBar &menuBar, QObject *filter);
    // The vertical tool bar of the drawing tools, in parent.
    QToolBar *CreateToolBar(QWidget *parent);

    // Chooses the drawing tool of a tool button's command id.
    void SelectTool(int id);
    // "全て選択": the selection tool, over the whole glyph.
    void SelectAll();
    // "貼り付け自動拡大": a pasted picture is scaled to the glyph.
    bool ScalesPaste() const { return m_bScalePaste; }

private:
    void AddEditing();
    void AddFrameCommands();
    void AddTools();

    CGlyphDialog &m_dialog;
    CCommandTable &m_table;
    IGlyphEditorHost *m_pHost;
    bool m_bScalePaste = true;
};

} // namespace nubo
