/*
 * Shows a command's prompt on construction and the idle prompt on destruction, unless the frame is
 * gone by then.
 */
#include "CBusyPrompt.h"

#include "CCommandTable.h"
#include "CMainFrame.h"

namespace nubo {

CBusyPrompt::CBusyPrompt(CMainFrame *frame, int commandId) : m_pFrame(frame)
{
    if (m_pFrame)
        m_pFrame->SetMessageTextNow(PromptText(commandId));
}

CBusyPrompt::~CBusyPrompt()
{
    if (m_pFrame)
        m_pFrame->SetIdlePrompt();
}

} // namespace nubo
