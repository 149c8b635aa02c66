#pragma once

// The single top-level window: menu bar, a dockable toolbar, the status bar whose second pane names
// the current data kind, and the view in the middle. It keeps its placement and toolbar state in the
// profile, passes the file commands on to the view and turns help requests into the help window.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "CHelpWindow.h"
#include "WindowPlacement.h"

class QMenu;
class QToolBar;

namespace nubo {

class CCommandTable;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    struct Host {
        // The current data kind (0-3) for the kind pane.
        std::function<int()> kind;
        // The current printer's text for its pane; the pane is hidden while it is empty.
        std::function<QString()> printer;
        // Offers to save the modified images before the window closes (the document's close).
        std::function<void()> closeDocument;
        // The application title shown in the caption.
        QString title;
        // The compiled help file beside the program.
        QString helpFile;
        // A folder for the help window's own collection file; empty: the user's cache folder.
        QString helpCacheDir;
    };

    explicit CMainFrame(Host host, QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Builds menus, toolbar and status bar from the command rows given to Commands() so far, and
    // applies the stored placement and toolbar state.
    bool Create();
    // The commands that Create found a menu item or tool bar button for but no row.
    const std::vector<int> &MissingCommands() const { return m_missing; }

    CCommandTable &Commands() { return *m_pCommands; }
    QToolBar *ToolBar() const { return m_pToolBar; }
    QLabel *KindPane() const { return m_pKindPane; }
    QLabel *PrinterPane() const { return m_pPrinterPane; }

    // The placement that start-up should show the window with (maximised or not).
    bool StartsMaximized() const { return m_bStartMaximized; }
    // Shows the window as the stored placement says.
    void ShowAsPlaced();

    // Reads the window's placement and writes it to the profile; a minimised or hidden state is
    // stored as normal.
    void SavePlacement();
    WindowPlacement CurrentPlacement() const;
    void SaveToolbarState();

    // The text of the kind pane for a kind.
    static QString KindPaneText(int kind);

    // A help request: command 1 shows the topic of context data (the contents when there is none), 3
    // the contents, 4 the search page, 11 the index; anything else does nothing. Without the help file
    // the message with its full path is shown instead.
    void WinHelp(unsigned context, int command);
    CHelpWindow *HelpWindow() const { return m_pHelpWindow; }

    // Context help (Shift+F1): the next click on a control, menu item or toolbar button shows its topic.
    void EnterContextHelp();
    void LeaveContextHelp();
    bool InContextHelp() const { return m_bContextHelp; }

    // The glyph editor's command table while the editor is open (its commands are updated first).
    void SetGlyphDialog(CCommandTable *dialogCommands);
    CCommandTable *GlyphDialog() const { return m_pGlyphDialog; }

    // The status bar's idle text.
    void SetIdlePrompt();
    void SetMessageText(const QString &text);
    // The same, painted on the screen at once (for work that keeps the event loop waiting).
    void SetMessageTextNow(const QString &text);
    QString MessageText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    // Fills the recent-file submenu from the profile's list just before the file menu opens.
    void ShowRecentFiles(QMenu &menu);
    void AddCommands();
    void AddItem(QMenu *menu, int id);
    void ApplyStoredPlacement();
    void CentreWindow();
    void LoadToolbarState();
    void UpdatePanes();
    unsigned ContextAt(QObject *target, const QPoint &globalPos) const;
    void ShowDisabledItemPrompt(QMenu &menu, QEvent *event);

    Host m_host;
    CCommandTable *m_pCommands = nullptr;
    QToolBar *m_pToolBar = nullptr;
    QLabel *m_pMessagePane = nullptr;
    QLabel *m_pKindPane = nullptr;
    QLabel *m_pPrinterPane = nullptr;
    QLabel *m_pLockPanes[4] = {};
    QPointer<CHelpWindow> m_pHelpWindow;
    CCommandTable *m_pGlyphDialog = nullptr;
    std::vector<int> m_missing;
    bool m_bStartMaximized = false;
    bool m_bContextHelp = false;
    bool m_bDisabledPrompt = false; // the status bar shows the prompt of a disabled menu item
    bool m_bClosing = false;
};

} // namespace nubo
