#pragma once

// The commands that decide what a pane shows and store it: new, open a document into either pane,
// read the printer into the right pane, save, save as, refresh, and the questions that protect
// unsaved changes before an image is replaced or the program closes. Documents are shared with other
// programs and PCs: a save asks before it overwrites a file changed since the pane had it, a pane's
// file changed meanwhile is read again when the window is active again, and each open document is
// locked (or opened read-only when someone else has it open).

#include <QObject>

#include <string>

#include "model/CDocumentLock.h"
#include "model/MemoryImage.h"
#include "view/CNUBOView.h"
#include "view/FileDialogRequest.h"

namespace nubo {

class AppState;
class CPaneCommands;

class CFileCommands {
public:
    using Side = CNUBOView::Side;

    CFileCommands(CNUBOView &view, AppState &state, CPaneCommands &panes);

    // Gives the view the handlers of new, open, read printer, save, save as and refresh, and the save
    // question asked before the program closes.
    void Install();
    // Answers the file dialogs in place of the program's own (tests).
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    void NewImage();
    void OpenFileInto(Side side);
    // Opens the document at path into a pane as if it had been chosen in the open dialog (a file dropped
    // on the pane, a document handed over by a second start): the same-file check, the save question
    // for the pane's changes, and the messages of a failed read.
    void OpenPathInto(Side side, const QString &path);
    // After the start: the document named on the command line is locked, or opened read-only, or not
    // at all, as its lock and the user decide (see OpenPathInto).
    void AdoptStartDocument();
    // 最近使ったﾌｧｲﾙ: opens entry index of the list into the active pane as OpenPathInto does; an entry
    // whose file is gone is taken off the list with the not-found message.
    void OpenRecentFile(int index);
    void ReadPrinter();
    // Button 本体: the right pane, the read, then input made during the read is dropped.
    void ReadPrinterButton();
    void SaveActive();
    void SaveActiveAs();
    void Refresh();
    // When the window is active again: each pane whose file another program changed meanwhile is read
    // again, a modified one only when the user agrees (the discarded changes are one undo step). Runs
    // only while no command, question or dialog is under way.
    void ReloadChangedFiles();

    // Before the active pane's image is replaced: asks to save it when it is modified. False when the
    // user asked for the save and it did not happen (cancelled or failed): the caller then stops, so
    // the changes are not thrown away.
    bool PromptSaveActive();
    // Before the document closes: each modified image with a path, the right one first. A save that
    // was asked for and failed or was cancelled is offered again until it succeeds or the user says No.
    void PromptSaveAll();
    // The same questions with a third answer, Cancel, as a desktop logout asks them; false when the
    // user chose Cancel (the remaining questions are not asked).
    bool PromptSaveAllOrCancel();
    // Saves one image, asking for a name when it is untitled, or once its own file refused the save;
    // false when nothing was saved.
    bool SaveImagePrompted(MEMORYIMAGE &image);

private:
    bool AskSaveAll(bool cancellable);
    // Saves image to path; a failure is shown with the file's message.
    bool SaveImageReported(MEMORYIMAGE &image, const std::string &path);
    // What the user wants before a save into the file the image was loaded from or last saved to:
    // Overwrite when nobody changed that file since; otherwise the question 上書き / 名前を付けて保存 /
    // ｷｬﾝｾﾙ decides.
    enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };
    ChangedFileAnswer AskChangedFile(const MEMORYIMAGE &image) const;
    // Before a document is opened into a pane: when another user, PC or running program has it open,
    // asks whether to open it read-only. False when the user cancelled.
    bool AskLockedDocument(const std::string &path, bool &readOnly) const;
    // The lock of each pane follows the document it shows: released when the pane shows another one
    // (or none), taken for the new one unless it was opened read-only.
    void SyncLocks();
    // The pane shows a document opened read-only: it is saved only under another name.
    bool IsReadOnly(const MEMORYIMAGE &image) const;
    // ReloadChangedFiles for one pane.
    void ReloadChangedFile(Side side);
    // True when path is one of the printer snapshots kept in the work folder: never saved over.
    bool IsSnapshotFile(const std::string &path) const;
    // The save dialog with the name fix-up: ".zvd" added, the overwrite question, a read-only target
    // or a snapshot refused. False when nothing is to be saved.
    bool RunSaveDialog(const std::string &path, std::string &chosen);
    std::optional<QString> Choose(const FileDialogRequest &request);
    // The right pane shows the printer (and has an address).
    bool ShowsPrinter() const;
    // The right pane becomes the printer pane with the current kind as read (the other kinds stay
    // when it was the printer pane already, and are emptied when it showed a file).
    void TakePrinterKind(MEMORYIMAGE &read);

    CNUBOView &m_view;
    AppState &m_state;
    CPaneCommands &m_panes;
    FileChooser m_chooser;
    // Per pane, the file on disk whose reading again the user declined: not asked about again until it
    // changes once more.
    FileIdentity m_declined[2];
    // Per pane, the lock of the document it shows, and the document it shows read-only (empty when none).
    CDocumentLock m_locks[2];
    std::string m_readOnly[2];
    // The receiver of the activation signal and its timer: both end with these commands.
    QObject m_activation;
};

} // namespace nubo
