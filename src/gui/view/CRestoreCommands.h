#pragma once

// ﾌｧｲﾙ → "本体データの復元...": chooses a snapshot of the current printer in CRestoreDlg and writes its
// chosen indexes back to the printer. The restore is a batch like any other, in one printer session: the
// printer's kind is read first, kept as a snapshot of its own, written with the progress window and
// read back into the printer pane.

#include <functional>
#include <memory>
#include <vector>

#include "link/LinkErrorText.h"
#include "model/MemoryImage.h"

namespace nubo {

class AppState;
class CNUBOView;
class CPaneCommands;
class CRestoreDlg;
struct SnapshotRecord;

class CRestoreCommands {
public:
    // Runs the dialog in place of exec (tests): returns its result.
    using DialogRunner = std::function<int(CRestoreDlg &dialog)>;

    CRestoreCommands(CNUBOView &view, AppState &state, CPaneCommands &panes);

    void Install();
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // Opens the dialog for the current printer and restores what it chose.
    void RestorePrinter();
    // Puts the indexes (0-based) of a snapshot of the record's kind back on the printer.
    LinkCode Restore(const SnapshotRecord &record, const MEMORYIMAGE &saved, std::vector<int> indexes);

private:
    // Reads the printer's current kind for the restore question, into an image of its own.
    LinkCode ReadForQuestion(const MEMORYIMAGE *&printer);

    CNUBOView &m_view;
    AppState &m_state;
    CPaneCommands &m_panes;
    DialogRunner m_runDialog;
    std::unique_ptr<MEMORYIMAGE> m_pReadForQuestion;
};

} // namespace nubo
