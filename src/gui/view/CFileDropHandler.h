#pragma once

// Files dragged from the desktop onto the panes. A document (.zvd) dropped on a pane opens into it as
// its open button would; an address or name list file (.csv, .txt, .xls, .xlsx) dropped on a file pane
// while addresses or names are shown is read into that pane as the menu's read command would. Any
// other drop of files is refused: the pointer shows it while the drag is over a pane, the status bar
// says why, and a refused drop that arrives anyway gets the same text as a message.
//
// Only drags that carry a list of files are handled here; a drag of entries between the lists (the
// program's own formats) passes on untouched to the entry drag handler.

#include <QObject>
#include <QString>

#include <optional>

#include "view/CNUBOView.h"

class QDropEvent;
class QMimeData;

namespace nubo {

class CFileCommands;
class CListCommands;

class CFileDropHandler : public QObject {
    Q_OBJECT
public:
    using Side = CNUBOView::Side;

    enum class Action { NotFiles, Refuse, OpenDocument, ImportList };

    // What the pane under the pointer shows.
    struct Target {
        int kind = 0;
        bool printer = false; // the right pane shows the printer's memory
    };

    struct Decision {
        Action action = Action::NotFiles;
        int messageId = 0; // the refusal's text
        QString path;      // the local file to open or read
    };

    // What a drop of data on a pane showing target would do.
    static Decision Decide(const QMimeData *data, const Target &target);

    // Takes the view's file drops from now on; a child of parent.
    CFileDropHandler(CNUBOView &view, CFileCommands &files, CListCommands &lists, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pane under an event's position on a watched widget.
    std::optional<Side> SideAt(QObject *watched, const QDropEvent &event) const;
    Decision DecideAt(QObject *watched, const QDropEvent &event, std::optional<Side> &side) const;
    // A drag moving over the view: accepted only where the drop would do something.
    void OnDragMove(QObject *watched, QDropEvent &event);
    void OnDrop(QObject *watched, QDropEvent &event);
    // Runs a decision on a pane; after the drop has been answered, so that the dragging program is
    // not kept waiting by the questions the commands ask.
    void Carry(Side side, const Decision &decision);
    QString StatusText(Side side, const Decision &decision) const;

    CNUBOView &m_view;
    CFileCommands &m_files;
    CListCommands &m_lists;
};

} // namespace nubo
