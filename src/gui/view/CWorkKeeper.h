#pragma once

// Keeps the unsaved work of the file panes in the recovery store (safety/CRecoveryStore.h): a change to
// a pane (announced by its model) restarts a single-shot timer, and 5 seconds after the last change each
// changed, modified file pane is kept. Before a printer batch or a list import, and before the program ends
// on a signal, the keeping happens at once. A pane that is saved, replaced by another document, becomes the
// printer pane or whose changes the user declined has its record removed; a normal end removes everything.
//
// While the glyph editor is open on a slot, its drawing not yet stored is kept with the pane it edits
// in the same way (for the printer pane, with an untitled image, so that the drawing survives). A
// restored drawing is stored in its slot as one change of the pane, undoable.
//
// Keeping never interrupts the user: a failure is shown once in the status bar (again only after a
// keeping succeeded), never as a dialog.

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include "safety/CRecoveryStore.h"
#include "view/CNUBOView.h"

namespace nubo {

class CWorkKeeper : public QObject {
public:
    static constexpr int kDelayMs = 5000;
    // The glyph entry an open editor would store, or none while it holds nothing unsaved.
    using EditorDrawing = std::function<std::optional<MEMORYENTRY>()>;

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
    // The user declined to save the pane's changes: its record goes (unless records are held).
    void Declined(CNUBOView::Side side);
    // While held, a declined pane stays kept: the answers of a logout that may yet be called off.
    void HoldRecords(bool hold) { m_bHeld = hold; }
    // A normal end: nothing is left.
    void RemoveAll();
    // The pane shows work brought back from a record (until it is saved, declined or replaced).
    void MarkRestored(CNUBOView::Side side) { m_restored[side] = true; }
    bool HoldsRestoredWork(CNUBOView::Side side) const { return m_restored[side] && HoldsUnsavedWork(side); }
    bool HoldsUnsavedWork(CNUBOView::Side side) const;
    CRecoveryStore &Store() { return m_store; }

    // The glyph editor opened on slot of the pane side; drawing tells what it holds unsaved.
    void EditorOpened(CNUBOView::Side side, int slot, EditorDrawing drawing);
    // Its drawing or reading changed, or it saved: kept after the delay, or its record goes at once
    // when it holds nothing unsaved any more.
    void EditorChanged();
    // It closed: the pane is kept again at once without the drawing (or its record goes).
    void EditorClosed();

    // Restores a left record into image (before the window shows it): a drawing it holds waits for
    // PutBackDrawings.
    FileResult Restore(const RecoveryRecord &record, MEMORYIMAGE &image);
    // Stores each restored drawing in its slot, one change of its pane each.
    void PutBackDrawings();

private:
    // The open editor's drawing on side, or none.
    std::optional<CRecoveryStore::Glyph> DrawingOn(CNUBOView::Side side) const;
    void KeepSide(CNUBOView::Side side);
    // The untitled image the drawing of a printer glyph is kept with.
    std::unique_ptr<MEMORYIMAGE> UntitledImage() const;

    CNUBOView &m_view;
    CRecoveryStore m_store;
    QTimer m_timer;
    bool m_changed[2] = {false, false};
    bool m_declined[2] = {false, false}; // changes the user chose not to save, until the next change
    bool m_restored[2] = {false, false}; // shows restored work not yet saved
    bool m_failureShown = false;
    bool m_bHeld = false;

    struct OpenEditor {
        CNUBOView::Side side = CNUBOView::Left;
        int slot = -1;
        EditorDrawing drawing;
        bool held = false; // it held a drawing when last heard of
    };
    std::optional<OpenEditor> m_editor;
    std::vector<std::pair<CNUBOView::Side, CRecoveryStore::Glyph>> m_restoredDrawings;
};

} // namespace nubo
