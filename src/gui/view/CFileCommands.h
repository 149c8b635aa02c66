#pragma once

// The commands that decide what a pane shows and store it: new, open a document into either pane,
// read the printer into the right pane, save, save as, refresh, and the questions that protect
// unsaved changes before an image is replaced or the program closes. Documents are shared with other
// programs and PCs: a save asks before it overwrites a file changed since the pane had it, a pane's
// file changed meanwhile is read again when the window is active again (CReloadCommands), and each
// open document is locked, or opened read-only when someone else has it open (CDocumentLocks).

#include <memory>
#include <optional>
#include <string>

#include "model/MemoryImage.h"
#include "view/CDocumentLocks.h"
#include "view/CNUBOView.h"
#include "view/FileDialogRequest.h"

namespace nubo {

class AppState;
class CPaneCommands;
class CReloadCommands;

class CFileCommands {
public:
    using Side = CNUBOView::Side;

    CFileCommands(CNUBOView &view, AppState &state, CPaneCommands &panes);
    ~CFileCommands();
    CFileCommands(const CFileCommands &) = delete;
    CFileCommands &operator=(const CFileCommands &) = delete;

    // Registers new, open, read printer, save, save as, refresh and the recent files, and the save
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
    // The locks follow the documents the panes show; the kept work goes with the unsaved changes.
    void SyncLocks();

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
    CDocumentLocks m_locks;
    std::unique_ptr<CReloadCommands> m_pReload;
};

} // namespace nubo
