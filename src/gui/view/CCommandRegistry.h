#pragma once

// The commands of the main view: each command of the menus and keys and each button of the form is one
// row (id, menu text, key, prompt, tool bar picture, enabling rule and action), registered once by its
// family (pane, clipboard, file, list, undo … commands). The rows the main window shows are handed to
// the frame's command table, which makes their menu items, buttons and keys and runs the rules when
// menus open and keys are pressed; the form's buttons run theirs through Run.
//
// An id is registered once: a second registration is refused (the first stays) and listed in
// DuplicateIds, which the start-up test of the window checks.

#include <QPointer>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "app/CommandRow.h"

namespace nubo {

class CMainFrame;

class CCommandRegistry {
public:
    using Handler = CommandRow::Handler;
    using Rule = CommandRow::Rule;
    using Command = CommandRow;

    // Hands every registered command the main window shows to the frame's table, and those registered
    // later; the frame builds its menus from them afterwards.
    void AttachFrame(CMainFrame *frame);
    // False when the id is registered already (or the action is missing).
    bool Register(Command command);
    bool IsRegistered(int id) const { return m_commands.count(id) != 0; }
    std::vector<int> Ids() const;
    const std::vector<int> &DuplicateIds() const { return m_duplicates; }
    // The rule of a registered command (false for an id not registered).
    bool IsEnabled(int id) const;
    // Runs a command as its button or menu item would, when its rule allows. A file command of the menu
    // runs only while the main window is visible.
    void Run(int id);

private:
    void ForwardToFrame(int id);
    void RunAction(int id);

    QPointer<CMainFrame> m_pFrame;
    std::map<int, Command> m_commands;
    std::vector<int> m_duplicates;
};

} // namespace nubo
