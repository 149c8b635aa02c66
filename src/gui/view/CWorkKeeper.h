#pragma once

// Keeps the unsaved work of the file panes in the recovery store (safety/CRecoveryStore.h): a change to
// a pane (announced by its model) restarts a single-shot timer, and 5 seconds after the last change each
// changed, modified file pane is kept. Before a printer batch or a list import, and before the program ends
// on a signal, the keeping happens at once. A pane that is saved, replaced by another document, becomes the
// printer pane or whose changes the user declined has its record removed; a normal end removes everything.
//
// Keeping never interrupts the user: a failure is shown once in the status bar (again only after a
// keeping succeeded), never as a dialog.

#include <QObject>
#include <QTimer>

#include "safety/CRecoveryStore.h"
#include "view/CNUBOView.h"

namespace nubo {

class CWorkKeeper : public QObject {
public:
    static constexpr int kDelayMs = 5000;

    // A keeper for view (its child), keeping into the recovery folder folder.
    CWorkKeeper(CNUBOView &view, const std::string &folder);
    // The keeper of a view, or nullptr when it has none.
    static CWorkKeeper *Of(CNUBOView &view);

    // A pane's image changed: it is kept once the delay has passed without another change.
    void Changed(CNUBOView::Side side);
    // Keeps every changed pane now.
    void KeepNow();
    // The panes' documents changed (a load, a save, a new image, the printer pane): the records of panes
    // without unsaved changes go.
    void Sync();
    // The user declined to save the pane's changes: its record goes.
    void Declined(CNUBOView::Side side);
    // A normal end: nothing is left.
    void RemoveAll();
    CRecoveryStore &Store() { return m_store; }

private:
    bool HoldsUnsavedWork(CNUBOView::Side side) const;

    CNUBOView &m_view;
    CRecoveryStore m_store;
    QTimer m_timer;
    bool m_changed[2] = {false, false};
    bool m_declined[2] = {false, false}; // changes the user chose not to save, until the next change
    bool m_failureShown = false;
};

} // namespace nubo
