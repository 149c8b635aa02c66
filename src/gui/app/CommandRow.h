#pragma once

// One command of a window in one place: its id, what the window shows of it (menu text, key, status
// prompt, tool bar picture), its enabling rule and its action. Each family of commands declares its
// rows; the window's menus, tool bar and keys are built from them, and the form's buttons run theirs.

#include <QKeySequence>

#include <functional>

namespace nubo {

struct CommandRow {
    using Rule = std::function<bool()>;
    using Handler = std::function<void()>;

    int id = 0;
    // The string with the menu text ("&X" marks the accelerator); 0: no text (a key or a button).
    int textId = 0;
    QKeySequence shortcut = {};
    // The string whose first line is the status prompt and whose second the tool bar button's tool
    // tip; 0: the string with the command's own id.
    int promptId = 0;
    // The command's picture in the tool bar's strip; -1: none.
    int picture = -1;
    // Without a rule the command is enabled.
    Rule enabled = {};
    Handler action = {};
    // A check mark shown while this holds; none: the item is not checkable.
    Rule checked = {};

    // Whether the main window shows the command (as a menu item, a tool bar button or a key); a row
    // with none of them is one of the form's buttons.
    bool InWindow() const { return textId != 0 || promptId != 0 || !shortcut.isEmpty() || picture >= 0; }
};

} // namespace nubo
