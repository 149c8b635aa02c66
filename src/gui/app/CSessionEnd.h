#pragma once

// The desktop session's end, as its session manager tells it: the request to save before a logout and
// the final message that ends the program.
//
// Where the manager lets the program ask, the request brings the usual questions in one interaction:
// first the glyph editor's drawing not yet stored, then the changed panes. ｷｬﾝｾﾙ calls the logout off.
// The answers drop no kept work while the program runs, so a logout called off elsewhere leaves the
// work kept as before. Without interaction nothing is asked.
//
// The end itself asks nothing. When the questions were answered and the user did nothing since, the
// program ends as after 終了; otherwise the unsaved work is kept for the next start first. An end
// that comes during a printer batch waits for the batch.
//
// Each save of the session records the panes' documents, for the session's restart of the program.

#include <QObject>

#include <functional>
#include <string>

#include "CSessionDocuments.h"

class QSessionManager;

namespace nubo {

class CNUBOView;

class CSessionEnd : public QObject {
public:
    // Ends the program; keepWork leaves the unsaved work kept for the next start.
    using EndProgram = std::function<void(bool keepWork)>;

    // Watches the session for the program whose panes are in view and whose work folder is workFolder
    // (a child of parent).
    CSessionEnd(CNUBOView &view, const std::string &workFolder, EndProgram end, QObject *parent);

    // The main window's own close began: the quit that follows is the program's, not the session's.
    void UserClosing() { m_bUserClosing = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnCommitData(QSessionManager &manager);
    void OnSaveState(QSessionManager &manager);
    // The logout's questions; false when the user called the logout off.
    bool AskQuestions();
    // The open glyph editor, if any, is told the drawing it holds may go; false for ｷｬﾝｾﾙ.
    static bool EditorMayClose();
    void OnSessionEnd();

    CNUBOView &m_view;
    CSessionDocuments m_documents;
    EndProgram m_end;
    // A logout's questions were answered, and no key or click came since.
    bool m_bAnswered = false;
    bool m_bUserClosing = false;
    bool m_bEnding = false;
};

} // namespace nubo
