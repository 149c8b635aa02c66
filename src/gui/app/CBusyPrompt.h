#pragma once

// For the length of a command's long work (reading or writing a list file): the wait cursor, and the
// command's own prompt in the status bar as a sign that the program is busy. The work runs without
// returning to the event loop, so no other command can start meanwhile; the prompt is therefore
// painted at once instead of on the next turn of the loop.

#include <QPointer>

#include "link/CWaitCursor.h"

namespace nubo {

class CMainFrame;

class CBusyPrompt {
public:
    // frame may be null (no status bar: only the cursor changes).
    CBusyPrompt(CMainFrame *frame, int commandId);
    // Takes the cursor away and puts the idle prompt back.
    ~CBusyPrompt();
    CBusyPrompt(const CBusyPrompt &) = delete;
    CBusyPrompt &operator=(const CBusyPrompt &) = delete;

private:
    CWaitCursor m_cursor;
    QPointer<CMainFrame> m_pFrame;
};

} // namespace nubo
