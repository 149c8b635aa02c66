/*
 * Shows compiled help in a window with contents, index and search tabs beside a page browser. The
 * constructor opens a QHelpEngine on a collection file, registers the help file there and takes
 * the tab widgets from the engine. Each route to a page (a context number, a file name, a link in
 * a tab) ends in Open, which sets the browser's source, and the browser fetches qthelp pages back
 * from the engine. ShowContext and ShowPage refuse to work unless the set-up succeeded, so a
 * caller should ask IsReady first.
 */
#include "CHelpWindow.h"

#include "app/StringIds.h"
#include "app/TableText.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "CommandIds.h"

namespace nubo {

namespace {

// A browser that reads the pages out of the help engine.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngine *engine, QWidget *parent) : QTextBrowser(parent), m_pEngine(engine)
    {
        // Links are followed inside this browser and none is handed to the desktop's web browser.
        setOpenExternalLinks(false);
        setOpenLinks(true);
    }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // Pages, and the pictures and style sheets they name, have qthelp addresses that only the
        // engine can resolve; other schemes take the usual way.
        if (name.scheme() == QLatin1String("qthelp"))
            return m_pEngine->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine *m_pEngine;
};

// The folder for the help's collection file: cacheDir when one is given, else "nubo" in the user's cache
// folder ($XDG_CACHE_HOME, else ~/.cache). Empty when that folder cannot be made or is not writable.
QString CollectionFolder(const QString &cacheDir)
{
    QString folder = cacheDir;
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return {};
        folder = QDir(cache).filePath(QStringLiteral("nubo"));
    }
    // mkpath also succeeds for a folder that already exists, so whether it can be written is asked
    // separately.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return {};
    return folder;
}

} // namespace

CHelpWindow::CHelpWindow(const QString &helpFile, const QString &cacheDir, QWidget *owner)
    : QMainWindow(nullptr, Qt::Window)
{
    // The window has no Qt parent, so this connection is what ties its life to owner. With this as
    // the context object, the connection disappears if the window is deleted first.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this]() { delete this; });
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(TableText(IDS_HELP_TITLE));
    // Closing only hides the window; its page and its tabs are still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Without a cache folder the collection lives in a private temporary folder, removed after the engine
    // has closed it.
    QString folder = CollectionFolder(cacheDir);
    QTemporaryDir *temporary = nullptr;
    if (folder.isEmpty()) {
        temporary = new QTemporaryDir;
        if (temporary->isValid())
            folder = temporary->path();
    }
    const QString collection =
        folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("NUBO.qhc"));
    m_pEngine = new QHelpEngine(collection, this);
    // destroyed is emitted by the QObject base, after the engine's own destructor has run, so the
    // folder goes only once its collection file is no longer in use. With a normal cache folder
    // temporary is null and the delete does nothing.
    connect(m_pEngine, &QObject::destroyed, [temporary]() { delete temporary; });
    // The collection file is the window's own: it registers the help in it.
    m_pEngine->setReadOnly(false);
    m_bReady = m_pEngine->setupData();
    // Read from the help file itself; empty when the file is not valid compiled help, which leads
    // to the not-ready branch below.
    m_strNamespace = QHelpEngineCore::namespaceName(helpFile);
    if (m_bReady && !m_strNamespace.isEmpty()) {
        // Register the help beside the program, replacing a registration of another copy.
        const QString registered = m_pEngine->documentationFileName(m_strNamespace);
        // A collection holds one file per namespace, so an entry with another path has to go
        // before this file can be registered. An entry for the same file is kept, and the
        // registration below is then skipped.
        if (!registered.isEmpty() && QFileInfo(registered) != QFileInfo(helpFile))
            m_pEngine->unregisterDocumentation(m_strNamespace);
        if (m_pEngine->documentationFileName(m_strNamespace).isEmpty())
            m_bReady = m_pEngine->registerDocumentation(helpFile);
        // Run again after the registration may have changed, and before the contents and index
        // widgets are taken from the engine.
        m_pEngine->setupData();
    } else {
        // The rest of the window is still built, so its members can be used, but ShowContext and
        // ShowPage will answer false.
        m_bReady = false;
    }

    m_pBrowser = new HelpBrowser(m_pEngine, this);
    m_pBrowser->setAccessibleName(TableText(IDS_HELP_PAGE));

    m_pTabs = new QTabWidget(this);
    QHelpContentWidget *contents = m_pEngine->contentWidget();
    contents->setAccessibleName(TableText(IDS_HELP_CONTENTS));
    // The tabs must be added in the order of the Tab enum, because Present and the currentChanged
    // handler use its values as tab indexes.
    m_pTabs->addTab(contents, TableText(IDS_HELP_CONTENTS));
    QHelpIndexWidget *index = m_pEngine->indexWidget();
    index->setAccessibleName(TableText(IDS_HELP_INDEX));
    m_pTabs->addTab(index, TableText(IDS_HELP_INDEX));
    auto *searchPage = new QWidget(this);
    auto *searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchEngine *search = m_pEngine->searchEngine();
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    m_pTabs->addTab(searchPage, TableText(IDS_HELP_SEARCH));

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_pTabs);
    splitter->addWidget(m_pBrowser);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    resize(860, 600);

    connect(contents, &QHelpContentWidget::linkActivated, this, &CHelpWindow::Open);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &link, const QString &) { Open(link.url); });
    // A keyword with several topics opens the first of them; no choice is offered.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &links, const QString &) {
                if (!links.isEmpty())
                    Open(links.first().url);
            });
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [search]() { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, &CHelpWindow::Open);
    // The search index is built the first time the search page is shown, however it is reached.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == SearchTab)
            EnsureIndexed();
    });
}

CHelpWindow::~CHelpWindow() = default;

// Each of the three number ranges is 0x10000 wide and its offset becomes the number in the
// identifier: kHelpControlBase + 1061 gives "ctl-1061", while kHelpControlBase + 0x10000 is no
// longer a control.
QString CHelpWindow::IdentifierForContext(unsigned context)
{
    if (context >= kHelpControlBase && context < kHelpControlBase + 0x10000)
        return QStringLiteral("ctl-%1").arg(context - kHelpControlBase);
    if (context >= kHelpResourceBase && context < kHelpResourceBase + 0x10000)
        return QStringLiteral("res-%1").arg(context - kHelpResourceBase);
    if (context >= kHelpCommandBase && context < kHelpCommandBase + 0x10000)
        return QStringLiteral("cmd-%1").arg(context - kHelpCommandBase);
    return QString();
}

// Nothing is opened or brought to the front unless a topic was found, so on false the caller can
// choose another page, as CMainFrame::WinHelp does with the contents.
bool CHelpWindow::ShowContext(unsigned context)
{
    const QString id = IdentifierForContext(context);
    if (!m_bReady || id.isEmpty())
        return false;
    const QList<QHelpLink> links = m_pEngine->documentsForIdentifier(id);
    if (links.isEmpty())
        return false;
    Open(links.first().url);
    Present(ContentsTab);
    return true;
}

bool CHelpWindow::ShowPage(const QString &page)
{
    if (!m_bReady)
        return false;
    const QUrl url(QStringLiteral("qthelp://%1/doc/%2").arg(m_strNamespace, page));
    // An unknown page name is caught here, so the browser keeps the page it has instead of showing
    // an error.
    if (m_pEngine->findFile(url).isEmpty())
        return false;
    Open(url);
    return true;
}

void CHelpWindow::ShowContents()
{
    // The start page is loaded only into a browser that has shown nothing yet; a page the user was
    // reading stays.
    if (m_pBrowser->source().isEmpty())
        ShowPage(QStringLiteral("index.html"));
    Present(ContentsTab);
}

void CHelpWindow::ShowIndex()
{
    if (m_pBrowser->source().isEmpty())
        ShowPage(QStringLiteral("index.html"));
    Present(IndexTab);
}

// Indexing is costly, so it is started once per window. Both ShowSearch and the change to the
// search tab come through here, and whichever is second returns at once.
void CHelpWindow::EnsureIndexed()
{
    if (m_bIndexed)
        return;
    m_pEngine->searchEngine()->reindexDocumentation();
    m_bIndexed = true;
}

void CHelpWindow::ShowSearch(const QString &query)
{
    EnsureIndexed();
    // The query is only put into the input box; the search itself starts when the query widget
    // emits its search signal.
    m_pEngine->searchEngine()->queryWidget()->setSearchInput(query);
    if (m_pBrowser->source().isEmpty())
        ShowPage(QStringLiteral("index.html"));
    Present(SearchTab);
}

void CHelpWindow::Open(const QUrl &url)
{
    m_pBrowser->setSource(url);
}

// Chooses the tab first, so that the window appears with it, then shows the window. One that is
// already visible but minimised or covered needs the further steps: showNormal, raise and
// activateWindow.
void CHelpWindow::Present(Tab tab)
{
    m_pTabs->setCurrentIndex(tab);
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QUrl CHelpWindow::CurrentUrl() const
{
    return m_pBrowser->source();
}

int CHelpWindow::CurrentTab() const
{
    return m_pTabs->currentIndex();
}

} // namespace nubo
