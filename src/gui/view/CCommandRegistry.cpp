#include "CCommandRegistry.h"

#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"

namespace nubo {

void CCommandRegistry::AttachFrame(CMainFrame *frame)
{
    m_pFrame = frame;
    for (const auto &[id, command] : m_commands)
        ForwardToFrame(id);
    if (m_pFrame)
        m_pFrame->Commands().UpdateAll();
}

void CCommandRegistry::ForwardToFrame(int id)
{
    const Command &row = m_commands.at(id);
    if (!m_pFrame || !row.InWindow())
        return;
    // The frame's action runs the registry's rule and action, so that the menu, the key and Run
    // agree.
    Command forwarded = row;
    forwarded.enabled = [this, id]() { return IsEnabled(id); };
    forwarded.action = [this, id]() { RunAction(id); };
    m_pFrame->Commands().Add(forwarded);
}

std::vector<int> CCommandRegistry::Ids() const
{
    std::vector<int> ids;
    for (const auto &[id, command] : m_commands)
        ids.push_back(id);
    return ids;
}

bool CCommandRegistry::Register(Command command)
{
    // Each id has one action: a second one would silently take the place of the first, so whichever
    // part of the program registered last would decide what the command does.
    const int id = command.id;
    if (IsRegistered(id)) {
        m_duplicates.push_back(id);
        return false;
    }
    if (!command.action)
        return false;
    m_commands.emplace(id, std::move(command));
    ForwardToFrame(id);
    if (m_pFrame)
        m_pFrame->Commands().UpdateAll();
    return true;
}

bool CCommandRegistry::IsEnabled(int id) const
{
    const auto it = m_commands.find(id);
    return it != m_commands.end() && (!it->second.enabled || it->second.enabled());
}

void CCommandRegistry::Run(int id)
{
    if (!IsEnabled(id))
        return;
    if (m_pFrame && m_pFrame->Commands().Contains(id)) {
        m_pFrame->Commands().Execute(id);
        return;
    }
    RunAction(id);
}

void CCommandRegistry::RunAction(int id)
{
    // The file commands that the frame passes on run only while the main window is visible.
    const bool forwarded = id == ID_FILE_NEW_NUBO || id == ID_FILE_OPEN_PRINTER || id == ID_FILE_OPEN_PC ||
                           id == ID_EDIT_SELECT_ALL;
    if (forwarded && m_pFrame && !m_pFrame->isVisible())
        return;
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return;
    // A copy: the action may outlive its row while it runs.
    const Handler action = it->second.action;
    action();
}

} // namespace nubo
