#pragma once

// Between the view and the glyph editor: button 1038 opens the editor on the caret slot of the active
// pane; OK stores the edited glyph in a file pane, or writes that one slot to the printer (without an
// overwrite question) and reads the glyphs back. While the editor is open, its "上書き保存" stores the
// glyph in the pane as a change, saves the pane through the view and is answered with the pane image's
// save state (a failed save leaves the glyph there, still unsaved); its help requests and the
// commands it passes on go to the main window, which also updates the editor's commands with its own.

#include <functional>

#include "glyph/IGlyphEditorHost.h"
#include "view/CNUBOView.h"

namespace nubo {

class AppState;
class CCommandTable;
class CFileCommands;
class CMainFrame;
class CGlyphDialog;
class CPaneCommands;

class CGlyphBridge : public IGlyphEditorHost {
public:
    // Runs the editor once it is prepared and returns its dialog result (exec() unless a test runs it).
    using EditorRunner = std::function<int(CGlyphDialog &dialog)>;

    CGlyphBridge(CNUBOView &view, AppState &state, CPaneCommands &panes, CFileCommands &files,
                 CCommandTable *frameCommands);

    void Install();
    void SetEditorRunner(EditorRunner runner) { m_runEditor = std::move(runner); }

    void EditGlyph();

    // IGlyphEditorHost
    uint32_t SaveGlyphFromEditor(const MEMORYENTRY &entry) override;
    CCommandTable *FrameCommands() override { return m_pFrameCommands; }
    void ShowHelp(unsigned context) override;
    void SetGlyphDialog(CCommandTable *commands) override;
    void EditorChanged() override;

private:
    int CaretSlot() const;
    // The main window the view sits in, or null (a view shown on its own).
    CMainFrame *Frame() const;

    CNUBOView &m_view;
    AppState &m_state;
    CPaneCommands &m_panes;
    CFileCommands &m_files;
    CCommandTable *m_pFrameCommands = nullptr;
    EditorRunner m_runEditor;
};

} // namespace nubo
