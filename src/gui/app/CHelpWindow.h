#pragma once

// The help window: the program's compiled help pages with their contents, index and full-text
// search beside the page shown.

#include <QMainWindow>
#include <QTextBrowser>
#include <QUrl>

class QHelpEngine;
class QTabWidget;

namespace nubo {

class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { ContentsTab = 0, IndexTab = 1, SearchTab = 2 };

    // helpFile is the compiled help beside the program; the window keeps its own collection file in
    // cacheDir, or when that is empty in "nubo" in the user's cache folder ($XDG_CACHE_HOME); when that
    // folder cannot be made or written, in a temporary folder removed with the window. The window is a
    // top-level window of its own, not a child of owner, so that a window modal to the owner (the glyph
    // editor over the main window) does not block it; it is deleted together with owner.
    CHelpWindow(const QString &helpFile, const QString &cacheDir, QWidget *owner = nullptr);
    ~CHelpWindow() override;

    bool IsReady() const { return m_bReady; }

    // The topic of a help context; false when the help has no topic for it.
    bool ShowContext(unsigned context);
    void ShowContents();
    void ShowIndex();
    void ShowSearch(const QString &query);
    // Opens a page of the help by its file name ("index.html").
    bool ShowPage(const QString &page);

    QUrl CurrentUrl() const;
    int CurrentTab() const;

    // The help identifier of a context number ("cmd-32772", "ctl-1061", "res-128"), empty when the
    // number is none of these.
    static QString IdentifierForContext(unsigned context);

private:
    void Open(const QUrl &url);
    void Present(Tab tab);
    void EnsureIndexed();

    QHelpEngine *m_pEngine = nullptr;
    QTabWidget *m_pTabs = nullptr;
    QTextBrowser *m_pBrowser = nullptr;
    QString m_strNamespace;
    bool m_bReady = false;
    bool m_bIndexed = false;
};

} // namespace nubo
