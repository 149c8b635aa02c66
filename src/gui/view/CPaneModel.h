#pragma once

// The data of one pane as the window sees it: the memory image the pane shows, its undo history, the
// modified mark and a revision count. Every change of the image goes through here, so these always
// agree: a change bracket (CPaneChange) records the undo step and derives the mark from it, undo and
// redo move through the history, a save or new contents clear the mark. After each of them the model
// says what changed; the view repaints its lists, previews and address boxes from that, the recovery
// keeper keeps the work, and commands never refresh a widget or touch the mark themselves.
//
// The printer pane keeps no history and is never marked modified: its changes went to the printer
// already. Its changes are announced all the same.

#include <QList>
#include <QObject>

#include <cstdint>

#include "model/CImageHistory.h"
#include "model/MemoryImage.h"

namespace nubo {

class CPaneModel : public QObject {
    Q_OBJECT
public:
    // What a change was: entries of the image (undo, redo, an edit), the image's contents as a whole
    // (new, open, a printer read), or only what the pane's address and caption show (a save, a new
    // name, another printer).
    enum class What { Entries, Contents, Caption };
    Q_ENUM(What)

    explicit CPaneModel(QObject *parent = nullptr);

    void SetImage(MEMORYIMAGE *image) { m_pImage = image; }
    MEMORYIMAGE *Image() const { return m_pImage; }
    // The pane shows the printer's memory: nothing is recorded or marked.
    void SetPrinter(bool printer) { m_bPrinter = printer; }
    bool IsPrinter() const { return m_bPrinter; }
    CImageHistory &History() { return m_history; }
    const CImageHistory &History() const { return m_history; }
    // Counts the announced changes; a keeper compares it to know whether anything happened since.
    uint64_t Revision() const { return m_nRevision; }

    // A bracket around code that changes entries of the image (brackets nest; the outermost records
    // one undo step). The mark is set when the change altered a slot, unless the pane was saved inside
    // the bracket; a change that altered none leaves the mark as it was. The end announces Entries
    // with the slots of the step (none known: an empty list), also when nothing changed.
    void BeginChange();
    void EndChange();
    // One step back or forward in the history; false when the history could not take it (the image
    // is then untouched, but the history is gone). Announces Entries.
    bool Undo();
    bool Redo();
    // The image was saved (or its file read again): the mark goes. Announces Caption.
    void MarkSaved();
    // The pane's address or caption shows something else (another printer chosen). Announces Caption.
    void CaptionChanged();
    // The image got other contents as a whole and is as its file (or the printer) holds it. The
    // history lets go of its steps at its next use. Announces Contents.
    void ContentsReplaced();

signals:
    // kind: the data kind of the changed slots, -1 when unknown or several; indexes: the changed slots
    // of that kind, empty when unknown.
    void changed(CPaneModel::What what, int kind, QList<int> indexes);

private:
    void Announce(What what, const std::vector<std::pair<int, int>> &changes);

    MEMORYIMAGE *m_pImage = nullptr;
    bool m_bPrinter = false;
    CImageHistory m_history;
    int m_nOpen = 0;           // open change brackets
    bool m_bRecording = false; // the open brackets record into the history
    bool m_bSavedInChange = false;
    uint64_t m_nRevision = 0;
};

} // namespace nubo
