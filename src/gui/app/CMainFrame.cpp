/*
 * Assembles the main window around a command table and the callbacks and texts of its Host. The
 * constructor registers the frame's own commands; Create, called once the other commands are
 * registered, builds menus, tool bar and status bar from the table by id and then applies the
 * stored placement and tool bar state. From then on each update of the table also refreshes the
 * status panes. An event filter on the whole application serves context help and the prompts of
 * disabled menu items, and closing writes placement and tool bar state back to the profile.
 */
#include "CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include "CCommandTable.h"
#include "CHelpWindow.h"
#include "CRecentFiles.h"
#include "CommandIds.h"
#include "KeyboardLocks.h"
#include "Profile.h"
#include "Prompter.h"
#include "TableText.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/DevicePicture.h"
#include "link/CBatchCloseRequest.h"

namespace nubo {

namespace {

// The placement is stored as formatted text that WindowPlacement parses, the tool bar state as the
// bytes of QMainWindow::saveState.
constexpr char kPlacementKey[] = "Settings/WindowsPosition";
constexpr char kToolbarStateKey[] = "TBSMain/State";

} // namespace

CMainFrame::CMainFrame(Host host, QWidget *parent) : QMainWindow(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("CMainFrame"));
    // The caption is the application title alone; no document name is ever added to it.
    setWindowTitle(m_host.title);
    m_pCommands = new CCommandTable(this);
    // The table can update before the status bar exists, which is why UpdatePanes tests its pane
    // pointers.
    connect(m_pCommands, &CCommandTable::updated, this, &CMainFrame::UpdatePanes);
    AddCommands();
    // On the application rather than the frame, because clicks for context help and moves over
    // menus are delivered to other widgets, which the frame would not see.
    qApp->installEventFilter(this);
    // A close asked for during a printer batch is done once the batch has ended.
    new CBatchCloseRequest(this);
}

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
}

// The order matters: menus and tool bar look their commands up in the table, the size hint needs
// the finished bars, a stored placement overrides the default size, and restoreState can only
// place a tool bar that already exists. The last update gives each action its first enabled and
// checked state.
bool CMainFrame::Create()
{
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    setDockOptions(QMainWindow::AnimatedDocks);
    setWindowTitle(m_host.title);
    // The window as created fits its view exactly; a stored placement may change that next.
    resize(sizeHint());
    ApplyStoredPlacement();
    LoadToolbarState();
    m_pCommands->UpdateAll();
    return m_pToolBar && statusBar();
}

// The check rule of the tool bar command tests m_pToolBar because input can make the table run its
// rules before CreateToolBar.
void CMainFrame::AddCommands()
{
    // The frame's own commands; the view's families and the application give theirs before Create.
    // F1 alone does nothing on purpose.
    const CommandRow rows[] = {
        {.id = ID_APP_EXIT, .textId = IDS_MENU_APP_EXIT, .action = [this]() { close(); }},
        {.id = ID_VIEW_TOOLBAR_NUBO,
         .textId = IDS_MENU_VIEW_TOOLBAR,
         .action = [this]() { m_pToolBar->setVisible(!m_pToolBar->isVisible()); },
         .checked = [this]() { return m_pToolBar && m_pToolBar->isVisible(); }},
        {.id = ID_HELP_FINDER,
         .textId = IDS_MENU_HELP_FINDER,
         .picture = 4,
         .action = [this]() { WinHelp(0, HELP_FINDER); }},
        {.id = ID_HELP_F1, .shortcut = QKeySequence(Qt::Key_F1), .action = []() {}},
        {.id = ID_CONTEXT_HELP,
         .shortcut = QKeySequence(Qt::SHIFT | Qt::Key_F1),
         .action = [this]() { EnterContextHelp(); }},
    };
    for (const CommandRow &row : rows)
        m_pCommands->Add(row);
}

// Menus and tool bar share the table's single QAction for an id, so state, text and shortcut agree
// wherever it is shown. An id without an action is left out of the menu and noted in m_missing.
void CMainFrame::AddItem(QMenu *menu, int id)
{
    if (QAction *action = m_pCommands->Action(id))
        menu->addAction(action);
    else
        m_missing.push_back(id);
}

void CMainFrame::CreateMenus()
{
    QMenuBar *bar = menuBar();

    QMenu *file = bar->addMenu(TableText(IDS_MENU_FILE));
    AddItem(file, ID_FILE_NEW_NUBO);
    QMenu *open = file->addMenu(TableText(IDS_MENU_OPEN));
    AddItem(open, ID_FILE_OPEN_PRINTER);
    AddItem(open, ID_FILE_OPEN_PC);
    AddItem(file, ID_FILE_SAVE);
    AddItem(file, ID_FILE_SAVE_AS);
    file->addSeparator();
    AddItem(file, ID_ADDRESS_READ);
    AddItem(file, ID_ADDRESS_SAVE);
    file->addSeparator();
    AddItem(file, ID_NAME_READ);
    AddItem(file, ID_NAME_SAVE);
    file->addSeparator();
    AddItem(file, ID_FILE_CHOOSE_PRINTER);
    AddItem(file, ID_FILE_WRITE_SEVERAL);
    AddItem(file, ID_FILE_RESTORE_PRINTER);
    file->addSeparator();
    QMenu *recent = file->addMenu(TableText(IDS_RECENT_MENU_TEXT));
    // The recent files take kSize consecutive ids from ID_FILE_MRU_FILE1. All the items are put in
    // once; ShowRecentFiles later hides those without a file.
    for (int i = 0; i < CRecentFiles::kSize; ++i)
        AddItem(recent, ID_FILE_MRU_FILE1 + i);
    // Tied to the File menu and not to the submenu, because the submenu's own entry must be
    // enabled or greyed before the File menu is drawn.
    connect(file, &QMenu::aboutToShow, this, [this, recent]() { ShowRecentFiles(*recent); });
    file->addSeparator();
    AddItem(file, ID_APP_EXIT);

    QMenu *edit = bar->addMenu(TableText(IDS_MENU_EDIT));
    AddItem(edit, ID_EDIT_UNDO);
    AddItem(edit, ID_EDIT_REDO);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_COPY);
    AddItem(edit, ID_EDIT_CUT);
    AddItem(edit, ID_EDIT_PASTE);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_ENTRY);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_TRANSFER_ALL);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_SELECT_ALL);
    edit->addSeparator();
    AddItem(edit, ID_EDIT_DELETE);

    QMenu *view = bar->addMenu(TableText(IDS_MENU_VIEW));
    AddItem(view, ID_VIEW_TOOLBAR_NUBO);
    view->addSeparator();
    AddItem(view, ID_VIEW_REFRESH);

    QMenu *help = bar->addMenu(TableText(IDS_MENU_HELP));
    AddItem(help, ID_HELP_FINDER);
    AddItem(help, ID_HELP_WEBPAGE);
    help->addSeparator();
    AddItem(help, ID_APP_ABOUT);

    for (QMenu *menu : {file, open, recent, edit, view, help}) {
        menu->setToolTipsVisible(false);
        // The title marks its access key with an ampersand, which a screen reader should not get.
        // title returns a copy, so the menu's own title keeps the mark.
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
    }
}

// Matches the stored list to the fixed menu items: with three entries, items 0 to 2 get a text and
// are shown, and the others are hidden.
void CMainFrame::ShowRecentFiles(QMenu &menu)
{
    const QStringList entries = CRecentFiles::Entries();
    for (int i = 0; i < CRecentFiles::kSize; ++i) {
        QAction *item = m_pCommands->Action(ID_FILE_MRU_FILE1 + i);
        if (!item)
            continue;
        const bool shown = i < entries.size();
        item->setVisible(shown);
        if (!shown)
            continue;
        // "&1 /home/…", numbered as file menus number their recent files.
        QString path = entries[i];
        // An ampersand in a path is doubled so that the menu shows it instead of taking it for an
        // access key: "/tmp/a&b" as first file gives "&1 /tmp/a&&b". The path is filled in last,
        // so a percent sign in it is not mistaken for a place marker.
        item->setText(
            QStringLiteral("&%1 %2").arg(i + 1).arg(path.replace(QLatin1Char('&'), QStringLiteral("&&"))));
    }
    // With no recent files the submenu is greyed instead of opening empty.
    menu.menuAction()->setEnabled(!entries.isEmpty());
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(TableText(IDS_TOOLBAR_NAME), this);
    // saveState and restoreState recognise a tool bar by its object name; with another name a
    // stored state would no longer reach it.
    m_pToolBar->setObjectName(QStringLiteral("TBSMain"));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The buttons, left to right; 0 is a separator. Each command's row names its picture in the strip
    // of 16 × 15 pictures.
    const QPixmap strip = LoadDevicePixmap(QStringLiteral(":/images/toolbar.png"), devicePixelRatio());
    const int buttons[] = {ID_FILE_NEW_NUBO, ID_FILE_SAVE, 0, ID_EDIT_CUT,   ID_EDIT_DELETE, 0,
                           ID_EDIT_UNDO,     ID_EDIT_REDO, 0, ID_HELP_FINDER};
    for (const int b : buttons) {
        if (b == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction *action = m_pCommands->Action(b);
        const int picture = m_pCommands->Picture(b);
        // A button needs both an action and a picture; a command lacking either is noted in
        // m_missing like a missing menu item.
        if (!action || picture < 0) {
            m_missing.push_back(b);
            continue;
        }
        // Pictures lie side by side, so number n starts at x = 16n: the help button, picture 4, is
        // cut from x = 64.
        action->setIcon(QIcon(StripPiece(strip, QRect(picture * 16, 0, 16, 15))));
        m_pToolBar->addAction(action);
        // The button shows only an icon, so the tool tip is passed on as the name for
        // accessibility.
        if (QWidget *button = m_pToolBar->widgetForAction(action))
            button->setAccessibleName(action->toolTip());
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // The tool bar can also be hidden by other ways than the View command; this keeps that
    // command's check mark right.
    connect(m_pToolBar, &QToolBar::visibilityChanged, m_pCommands, &CCommandTable::UpdateAll);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setSizeGripEnabled(true);
    m_pMessagePane = new QLabel(bar);
    m_pMessagePane->setObjectName(QStringLiteral("StatusMessage"));
    bar->addWidget(m_pMessagePane, 1);
    SetIdlePrompt();

    // The width of sizeText plus 8 pixels is a minimum, so a lock pane keeps its place in the bar
    // while its text comes and goes. The printer pane passes an empty text and widens with the
    // printer's name.
    auto makePane = [bar](int id, const QString &sizeText) {
        auto *pane = new QLabel(bar);
        CCommandTable::SetId(pane, id);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizeText) + 8);
        bar->addPermanentWidget(pane);
        return pane;
    };
    m_pPrinterPane = makePane(ID_INDICATOR_PRINTER, QString());
    m_pPrinterPane->setAccessibleName(TableText(IDS_INDICATOR_PRINTER));
    m_pKindPane = makePane(ID_INDICATOR_KIND, TableText(IDS_INDICATOR_KIND));
    m_pKindPane->setAccessibleName(TableText(IDS_KIND_PANE_NAME));
    const int lockIds[] = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    // Each lock id serves both as the pane's control id and as the id of its text. The order
    // (kana, caps, num, scroll) must match the arrays in UpdatePanes.
    for (int i = 0; i < 4; ++i)
        m_pLockPanes[i] = makePane(lockIds[i], TableText(lockIds[i]));
    UpdatePanes();
}

// Kinds 0 to 3 have a text; another value leaves the pane empty.
QString CMainFrame::KindPaneText(int kind)
{
    switch (kind) {
    case 0:
        return TableText(IDS_KIND_PANE_FILE);
    case 1:
        return TableText(IDS_KIND_PANE_ADDRESS);
    case 2:
        return TableText(IDS_KIND_PANE_NAME_DATA);
    case 3:
        return TableText(IDS_KIND_PANE_GLYPH);
    default:
        return QString();
    }
}

// Runs after each completed update of the command table and once at the end of CreateStatusBar.
// Printer and kind are asked from the host afresh each time, and either callback may be unset.
void CMainFrame::UpdatePanes()
{
    if (m_pPrinterPane && m_host.printer) {
        const QString printer = m_host.printer();
        m_pPrinterPane->setText(printer);
        m_pPrinterPane->setAccessibleDescription(printer);
        // Without a printer name the pane is hidden altogether, so that no empty frame stays in
        // the bar.
        m_pPrinterPane->setVisible(!printer.isEmpty());
    }
    if (m_pKindPane && m_host.kind) {
        // Like the printer pane: named for what it is, described by what it shows now.
        const QString kind = KindPaneText(m_host.kind());
        m_pKindPane->setText(kind);
        m_pKindPane->setAccessibleDescription(kind);
    }
    // The lock panes are made last and in order, so a null first pane means the status bar is not
    // built yet.
    if (!m_pLockPanes[0])
        return;
    const KeyboardLocks locks = KeyboardLocks::Query();
    const bool on[] = {locks.kana, locks.caps, locks.num, locks.scroll};
    const int ids[] = {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    for (int i = 0; i < 4; ++i) {
        // A lock that is off shows nothing and tells a screen reader nothing either.
        const QString text = on[i] ? TableText(ids[i]) : QString();
        m_pLockPanes[i]->setText(text);
        m_pLockPanes[i]->setAccessibleName(text);
        m_pLockPanes[i]->setAccessibleDescription(text);
    }
}

void CMainFrame::SetIdlePrompt()
{
    SetMessageText(TableText(IDS_IDLE_PROMPT));
}

void CMainFrame::SetMessageText(const QString &text)
{
    if (m_pMessagePane)
        m_pMessagePane->setText(text);
}

// For a caller about to do long work: setText alone only schedules a repaint, which would wait for
// the event loop.
void CMainFrame::SetMessageTextNow(const QString &text)
{
    SetMessageText(text);
    if (m_pMessagePane && m_pMessagePane->isVisible())
        m_pMessagePane->repaint();
}

// A temporary message, such as a menu prompt, covers the message pane while it lasts, so it is
// returned first, as the text the user sees.
QString CMainFrame::MessageText() const
{
    const QString temporary = statusBar()->currentMessage();
    if (!temporary.isEmpty())
        return temporary;
    return m_pMessagePane ? m_pMessagePane->text() : QString();
}

// ---- placement ---------------------------------------------------------------------------------

void CMainFrame::ApplyStoredPlacement()
{
    // Text that is missing or cannot be parsed counts as no placement, and the window is centred.
    const auto profile = OpenProfile();
    const std::optional<WindowPlacement> stored =
        WindowPlacement::Parse(profile->value(QLatin1String(kPlacementKey)).toString());
    if (!stored) {
        CentreWindow();
        return;
    }
    // A placement stored while minimised is never applied: the window opens as without one.
    if (stored->IsMinimized()) {
        CentreWindow();
        return;
    }
    const QRect r = stored->NormalRect();
    const QScreen *primary = QApplication::primaryScreen();
    if (r.width() > 0 && r.height() > 0 && primary) {
        // Only a place on one of today's screens is taken; the screens may have changed since.
        QList<QRect> available;
        for (const QScreen *screen : QApplication::screens())
            available.append(screen->availableGeometry());
        const bool systemPlaces = WindowPlacement::SystemPlacesWindows(QApplication::platformName());
        // RestorableRect is given the usable areas of the present screens, with the primary one as
        // a further argument, and decides what is left of the stored rectangle.
        const QRect placed = stored->RestorableRect(available, primary->availableGeometry(), systemPlaces);
        // Where the system places windows, only the size is applied.
        if (!systemPlaces)
            move(placed.topLeft());
        resize(placed.size());
    }
    // Maximising is left to ShowAsPlaced, so the normal size is already set and the window can
    // return to it.
    m_bStartMaximized = stored->IsMaximized();
}

// Centres by the outer frame, but half a menu bar lower than the true middle: with an area 1000
// high, a menu bar of 20 and a window of 600, y is (1000 + 20 - 600) / 2 = 210 and not 200.
void CMainFrame::CentreWindow()
{
    const QScreen *screen = QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int menuHeight = menuBar()->sizeHint().height();
    const QSize size = frameGeometry().size();
    const int x = (area.width() - size.width()) / 2;
    const int y = (area.height() + menuHeight - size.height()) / 2;
    move(area.left() + x, area.top() + y);
    m_bStartMaximized = false;
}

void CMainFrame::ShowAsPlaced()
{
    if (m_bStartMaximized)
        showMaximized();
    else
        show();
}

// Minimised is tested before maximised because a window can have both states at once, and it then
// counts as minimised.
WindowPlacement CMainFrame::CurrentPlacement() const
{
    WindowPlacement p;
    if (isMinimized())
        p.showCmd = WindowPlacement::ShowMinimized;
    else if (isMaximized())
        p.showCmd = WindowPlacement::ShowMaximized;
    else if (!isVisible())
        p.showCmd = WindowPlacement::Hide;
    else
        p.showCmd = WindowPlacement::ShowNormal;
    // The normal rectangle: the window's outer top-left corner and its size.
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    // Position and size are measured differently: the corner is that of the outer frame, as move
    // expects, the size that of the client area, as resize expects. With the client area at (108,
    // 130) and the frame at (100, 100), dx is 8 and dy 30, so the stored corner is the frame's.
    const int dx = geometry().x() - frameGeometry().x();
    const int dy = geometry().y() - frameGeometry().y();
    p.SetNormalRect(QRect(normal.x() - dx, normal.y() - dy, normal.width(), normal.height()));
    return p;
}

void CMainFrame::SavePlacement()
{
    // A hidden or minimised window is stored as a normal one. ApplyStoredPlacement would discard a
    // minimised placement and centre the window, losing its position and size.
    WindowPlacement p = CurrentPlacement();
    if (p.showCmd == WindowPlacement::Hide || p.IsMinimized())
        p.showCmd = WindowPlacement::ShowNormal;
    const auto profile = OpenProfile();
    // Where the system places windows the position read back is not the window's (Wayland gives
    // the frame's offset): the one stored before is kept for the next start on another desktop.
    if (WindowPlacement::SystemPlacesWindows(QApplication::platformName()))
        p.KeepStoredPosition(WindowPlacement::Parse(profile->value(QLatin1String(kPlacementKey)).toString()));
    profile->setValue(QLatin1String(kPlacementKey), p.Format());
}

void CMainFrame::SaveToolbarState()
{
    OpenProfile()->setValue(QLatin1String(kToolbarStateKey), saveState());
}

void CMainFrame::LoadToolbarState()
{
    const QByteArray state = OpenProfile()->value(QLatin1String(kToolbarStateKey)).toByteArray();
    // On a first start nothing is stored, and the tool bar stays where CreateToolBar put it.
    if (!state.isEmpty())
        restoreState(state);
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // A further close event after the first is accepted without saving again or closing the
    // document twice.
    if (m_bClosing) {
        event->accept();
        return;
    }
    // Saved while the window is still on screen, since CurrentPlacement reads its present state
    // and geometry.
    SavePlacement();
    SaveToolbarState();
    if (m_host.closeDocument)
        m_host.closeDocument();
    m_bClosing = true;
    if (m_pHelpWindow)
        m_pHelpWindow->close();
    event->accept();
}

// ---- help ----------------------------------------------------------------------------------------

void CMainFrame::WinHelp(unsigned context, int command)
{
    // Override cursors stack, so this one must be taken off on each way out: before the message
    // about the help file and at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_bContextHelp)
        LeaveContextHelp();
    // Menus and pop-ups that are open give way to the help window.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // A widget still holding the mouse would keep receiving the clicks meant for the help window.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const QString path = m_host.helpFile;
    // Created at the first request and then reused, as closing the help window only hides it.
    if (QFileInfo(path).isFile() && !m_pHelpWindow)
        m_pHelpWindow = new CHelpWindow(path, m_host.helpCacheDir, this);
    // A help file that is missing, or that cannot be read as help, is reported with its path.
    if (!QFileInfo(path).isFile() || !m_pHelpWindow->IsReady()) {
        delete m_pHelpWindow;
        // Taken off before the message, so that the user does not answer it under a wait cursor.
        QApplication::restoreOverrideCursor();
        GetPrompter().Ask(FormatText("Not Exist Html Help File\n\n   File Path [ %1 ]", {path.toStdString()}),
                          PromptButtons::Ok, PromptIcon::Exclamation);
        return;
    }
    switch (command) {
    case HELP_CONTEXT:
        // A context without a topic of its own still gets an answer, namely the contents.
        if (!m_pHelpWindow->ShowContext(context))
            m_pHelpWindow->ShowContents();
        break;
    case HELP_CONTENTS:
        m_pHelpWindow->ShowContents();
        break;
    case HELP_HELPONHELP:
        m_pHelpWindow->ShowSearch(QString());
        break;
    case HELP_FINDER:
        m_pHelpWindow->ShowIndex();
        break;
    default:
        break;
    }
    QApplication::restoreOverrideCursor();
}

void CMainFrame::EnterContextHelp()
{
    // A second request must not push a second cursor, because LeaveContextHelp takes off only one.
    if (m_bContextHelp)
        return;
    m_bContextHelp = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CMainFrame::LeaveContextHelp()
{
    if (!m_bContextHelp)
        return;
    m_bContextHelp = false;
    QApplication::restoreOverrideCursor();
}

// Turns the place of a click into a context number for CHelpWindow::IdentifierForContext: a
// command for menu items and tool buttons, else the id of the nearest marked widget, else the main
// window's own topic. A click on a control marked 1064 gives kHelpControlBase + 1064, which
// becomes "ctl-1064".
unsigned CMainFrame::ContextAt(QObject *target, const QPoint &globalPos) const
{
    // A menu item or toolbar button names its command; a form control its id.
    if (auto *menu = qobject_cast<QMenu *>(target)) {
        // Over a separator or the menu's border there may be no marked action; IdOf then gives 0
        // and the search goes on with the widgets below.
        if (const int id = CCommandTable::IdOf(menu->actionAt(menu->mapFromGlobal(globalPos))))
            return kHelpCommandBase + static_cast<unsigned>(id);
    }
    if (auto *button = qobject_cast<QToolButton *>(target)) {
        if (const int id = CCommandTable::IdOf(button->defaultAction()))
            return kHelpCommandBase + static_cast<unsigned>(id);
    }
    // Climbs through the parents, so a click on an unmarked part of a form finds the form's id.
    // Actions carry ids too, hence the test for a widget.
    for (QObject *o = target; o; o = o->parent()) {
        const int id = CCommandTable::IdOf(o);
        if (id > 0 && o->isWidgetType())
            return kHelpControlBase + static_cast<unsigned>(id);
    }
    return kHelpResourceBase + kMainFrameResource;
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Done before the test for context help, because disabled items show their prompts at all
    // times.
    if (auto *menu = qobject_cast<QMenu *>(watched))
        ShowDisabledItemPrompt(*menu, event);
    if (!m_bContextHelp)
        return false;
    // Escape ends the mode and is swallowed, so that it does not also close a menu or dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        LeaveContextHelp();
        return true;
    }
    // The menu bar still opens its menus; the click on a menu item is the one that asks for help.
    if (qobject_cast<QMenuBar *>(watched))
        return false;
    // Qt delivers a press to the native window object before the widget. Only the widget's turn
    // counts here, since ContextAt needs to know what was clicked.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const unsigned context = ContextAt(watched, mouse->globalPosition().toPoint());
        // WinHelp also ends the context help mode. Returning true afterwards keeps the press from
        // the control, so asking about a button does not press it.
        WinHelp(context, HELP_CONTEXT);
        return true;
    }
    // While the mode lasts, these events are kept from widgets other than the menu bar, so no
    // control acts on them.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        return watched->isWidgetType();
    return false;
}

void CMainFrame::ShowDisabledItemPrompt(QMenu &menu, QEvent *event)
{
    // Qt highlights no disabled menu item and so shows no prompt for it; a disabled item's prompt may
    // say why the command cannot run now, so it is shown while the pointer rests on the item.
    if (event->type() == QEvent::MouseMove) {
        // The event was sent to this menu, so its position is already in the menu's coordinates.
        const QAction *item = menu.actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // When the pointer is over an enabled item, a disabled one without a prompt, or no item,
        // control falls through to the end, where the last prompt is cleared.
        if (item && !item->isEnabled() && !item->statusTip().isEmpty()) {
            statusBar()->showMessage(item->statusTip());
            m_bDisabledPrompt = true;
            return;
        }
    } else if (event->type() != QEvent::Hide && event->type() != QEvent::Leave) {
        // Other events, such as painting, leave the prompt standing; only Hide and Leave end it
        // besides a move.
        return;
    }
    // The flag limits the clearing to a message set here, so the prompts Qt shows for enabled
    // items are not wiped out.
    if (m_bDisabledPrompt) {
        m_bDisabledPrompt = false;
        statusBar()->clearMessage();
    }
}

void CMainFrame::SetGlyphDialog(CCommandTable *dialogCommands)
{
    m_pGlyphDialog = dialogCommands;
    // While a dialog's table is chained, each update of the main table runs the dialog's rules
    // first; nullptr ends this.
    m_pCommands->SetChainedTable(dialogCommands);
}

} // namespace nubo
