#pragma once

// What the glyph editor needs from the window that opens it (the main view): saving the entry being
// edited on the pane it came from, the main window's own commands, help topics, and being told while
// an editor is open. The view implements it; tests give a small fake.

#include <cstdint>

#include "model/MemoryImage.h"

namespace nubo {

class CCommandTable;

class IGlyphEditorHost {
public:
    virtual ~IGlyphEditorHost() = default;

    // "上書き保存" in the editor: store entry (a glyph entry rebuilt from the editor's glyphs and
    // reading) in the slot it was opened on and save that pane. The answer is the pane image's state
    // after the save: (low 16 bits of its modified flag) × 65536 + its untitled flag, so 0 means
    // saved and anything else means the image is still unsaved.
    virtual uint32_t SaveGlyphFromEditor(const MEMORYENTRY &entry) = 0;

    // The main window's command table, for the commands the editor passes on (help topics, About,
    // the web page); null when there is none.
    virtual CCommandTable *FrameCommands() { return nullptr; }

    // Shows a help topic (0x10000 + a command id, or a window's topic).
    virtual void ShowHelp(unsigned context) { static_cast<void>(context); }

    // The editor's drawing or reading changed, or was saved: what it holds unsaved (see
    // CGlyphDialog::UnsavedEntry) is to be kept for a start after a crash.
    virtual void EditorChanged() {}

    // The editor opened (its command table, updated together with the main window's) or closed
    // (nullptr).
    virtual void SetGlyphDialog(CCommandTable *commands) { static_cast<void>(commands); }
};

} // namespace nubo
