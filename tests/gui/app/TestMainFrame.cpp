// The main frame: its stored placement, the kind pane, the toolbar command, the F1 keys and the help
// requests, and the command table's enabling rules.

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHelpSearchEngine>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "AppTestEnv.h"
#include "app/CBusyPrompt.h"
#include "app/CCommandTable.h"
#include "app/CHelpWindow.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/ScriptedPrompter.h"
#include "app/StringIds.h"
#include "app/WindowPlacement.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// These tests drive real main frames inside a throwaway profile. A fresh environment and a
// scripted prompter are set up before each test. MakeFrame then builds a frame from a host, a
// plain central widget and the given command rows, and the test looks at what the frame shows,
// stores or asks. State passes from one frame to the next only through the settings, so placement
// tests either write the stored text first or close one frame and build another. Help tests use
// the help file from the program's build folder. The key below is where the frame keeps its
// placement text.
constexpr char kPlacementKey[] = "Settings/WindowsPosition";

// A frame with its own commands and the rows given (the view's commands are the real window's, tested
// with it).
std::unique_ptr<CMainFrame> MakeFrame(int *kind = nullptr, const QString &helpFile = QString(),
                                      const std::vector<CommandRow> &rows = {})
{
    // The kind pointer is captured, not its value, so a test can change its variable later and the
    // frame sees the new kind at its next update. The variable must therefore outlive the frame.
    // Without a pointer the kind is always 0.
    CMainFrame::Host host;
    host.kind = [kind]() { return kind ? *kind : 0; };
    host.title = QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO");
    host.helpFile = helpFile;
    auto frame = std::make_unique<CMainFrame>(std::move(host));
    auto *central = new QWidget;
    // This minimum gives the bare widget a real size, so the frame has something to lay out
    // around; a plain QWidget has no size hint of its own.
    central->setMinimumSize(400, 300);
    frame->setCentralWidget(central);
    // Rows go in before Create, because Create builds the menus and the tool bar from the rows the
    // table holds by then. A null result means that Create refused.
    for (const CommandRow &row : rows)
        frame->Commands().Add(row);
    if (!frame->Create())
        return nullptr;
    return frame;
}

QString StoredPlacement()
{
    // A new QSettings object is made for each read. It names the same organisation and program as
    // the frame's settings, and AppTestEnv has redirected the user scope, so the developer's own
    // profile is not touched.
    return QSettings(QStringLiteral("ZENKOR"), QStringLiteral("NUBO"))
        .value(QLatin1String(kPlacementKey))
        .toString();
}

void StorePlacement(const QString &text)
{
    // The text is stored as given, without parsing, so tests can plant broken placements. It has
    // to be called before MakeFrame, since the placement is already applied when MakeFrame
    // returns.
    QSettings(QStringLiteral("ZENKOR"), QStringLiteral("NUBO")).setValue(QLatin1String(kPlacementKey), text);
}

} // namespace

// Qt Test runs the private slots as test functions in the order declared here, calling init before
// and cleanup after each of them. A test can therefore rely on empty settings but not on anything
// an earlier test left.
class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placementTextNeedsTenNumbers();
    void firstWindowIsCentred();
    void maximisedWindowComesBackMaximised();
    void normalPlacementRoundTrip();
    void nineNumbersAreIgnored();
    void storedMinimisedStateIsNotApplied();
    void onlyAPlaceOnTheScreensIsRestored();
    void aPlaceOffTheScreenIsNotApplied();
    void kindPaneFollowsKind();
    void longWorkShowsTheWaitCursorAndItsPrompt();
    void toolbarCommandTogglesAndChecks();
    void menusAndToolBarAreBuiltFromTheRows();
    void disabledCommandDoesNotRun();
    void f1DoesNothingShiftF1EntersContextHelp();
    void missingHelpFileNamesItsPath();
    void helpRequestsOpenTheHelpWindow();
    void helpSearchFindsPagesWhenItsTabIsClicked();
    void helpCollectionIsKeptInTheUserCache();

private:
    // Owns the temporary folder that holds settings, cache and documents. Frames are locals of the
    // test functions, so they are gone before cleanup drops this folder.
    std::unique_ptr<AppTestEnv> m_env;
    // Records the questions and messages the program would have shown, so no test stops at a modal
    // box. The program is given only a raw pointer to it, so ownership stays here.
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TestMainFrame::init()
{
    // The environment comes first: its constructor redirects the settings path and clears the
    // settings, which must happen before a frame reads its placement.
    m_env = std::make_unique<AppTestEnv>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    SetPrompter(m_prompter.get());
}

void TestMainFrame::cleanup()
{
    // The global pointer is cleared before the next init replaces the prompter object, so it does
    // not dangle between two tests.
    SetPrompter(nullptr);
    m_env.reset();
}

void TestMainFrame::placementTextNeedsTenNumbers()
{
    // The ten numbers are flags, show state, minimised x and y, maximised x and y, then left, top,
    // right and bottom. Right and bottom are exclusive: 650 - 10 gives the width 640 and 500 - 20
    // the height 480. Formatting must give back the same text.
    const auto p = WindowPlacement::Parse(QStringLiteral("0,3,-1,-1,-8,-8,10,20,650,500"));
    QVERIFY(p);
    QCOMPARE(p->showCmd, 3u);
    QCOMPARE(p->maxX, -8);
    QCOMPARE(p->NormalRect(), QRect(10, 20, 640, 480));
    QCOMPARE(p->Format(), QStringLiteral("0,3,-1,-1,-8,-8,10,20,650,500"));
    // Refused in turn: nine numbers, eleven numbers, a last field that is no number, a negative
    // first field, and an empty text. The coordinates may be negative, the flags may not.
    QVERIFY(!WindowPlacement::Parse(QStringLiteral("0,1,-1,-1,-1,-1,10,20,650")));
    QVERIFY(!WindowPlacement::Parse(QStringLiteral("0,1,-1,-1,-1,-1,10,20,650,500,7")));
    QVERIFY(!WindowPlacement::Parse(QStringLiteral("0,1,-1,-1,-1,-1,10,20,650,x")));
    QVERIFY(!WindowPlacement::Parse(QStringLiteral("-1,1,-1,-1,-1,-1,10,20,650,500")));
    QVERIFY(!WindowPlacement::Parse(QString()));
}

void TestMainFrame::firstWindowIsCentred()
{
    auto frame = MakeFrame();
    QVERIFY(frame);
    QVERIFY(!frame->StartsMaximized());
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    const QSize size = frame->frameGeometry().size();
    // The frame's default position counts the menu height into the vertical centring, so the
    // window sits half a menu bar lower than the exact middle. The horizontal position has no such
    // shift.
    const int menu = frame->menuBar()->sizeHint().height();
    QCOMPARE(frame->pos(), QPoint(area.left() + (area.width() - size.width()) / 2,
                                  area.top() + (area.height() + menu - size.height()) / 2));
}

void TestMainFrame::maximisedWindowComesBackMaximised()
{
    {
        // Maximising may be carried out by the window system some time after the call, so the
        // state is polled before the close that stores it.
        auto frame = MakeFrame();
        frame->showMaximized();
        QTRY_VERIFY(frame->isMaximized());
        frame->close();
    }
    const auto stored = WindowPlacement::Parse(StoredPlacement());
    QVERIFY(stored);
    QCOMPARE(stored->showCmd, unsigned(WindowPlacement::ShowMaximized));
    // A new frame only notes that it should start maximised; ShowAsPlaced is what shows it that
    // way. A plain show() would not test the stored state.
    auto again = MakeFrame();
    QVERIFY(again->StartsMaximized());
    again->ShowAsPlaced();
    QTRY_VERIFY(again->isMaximized());
}

void TestMainFrame::normalPlacementRoundTrip()
{
    {
        auto frame = MakeFrame();
        frame->show();
        // The window is moved only once it is on the screen, and pending events are handled before
        // closing, so that the stored rectangle is the moved one and not the one it opened with.
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->move(31, 42);
        frame->resize(700, 520);
        QApplication::processEvents();
        frame->close();
    }
    const auto stored = WindowPlacement::Parse(StoredPlacement());
    QVERIFY(stored);
    QCOMPARE(stored->showCmd, unsigned(WindowPlacement::ShowNormal));
    auto again = MakeFrame();
    QCOMPARE(again->pos(), QPoint(31, 42));
    QCOMPARE(again->size(), QSize(700, 520));
    QVERIFY(!again->StartsMaximized());
}

void TestMainFrame::nineNumbersAreIgnored()
{
    // The text asks for a maximised window (3) at 31,42 but lacks the bottom edge. Neither part
    // may be used: the frame opens in its normal state and centred, as if nothing were stored.
    StorePlacement(QStringLiteral("0,3,-1,-1,-1,-1,31,42,731"));
    auto centred = MakeFrame();
    QVERIFY(!centred->StartsMaximized());
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QCOMPARE(centred->pos().x(), area.left() + (area.width() - centred->frameGeometry().width()) / 2);
}

void TestMainFrame::storedMinimisedStateIsNotApplied()
{
    // Show state 2 is the minimised one. The text is otherwise complete and its rectangle would
    // fit, so it is the state alone that makes the frame ignore the position 31,42.
    StorePlacement(QStringLiteral("0,2,-1,-1,-1,-1,31,42,731,562"));
    auto frame = MakeFrame();
    QVERIFY(frame->pos() != QPoint(31, 42));
    QVERIFY(!frame->StartsMaximized());
    // Closing while minimised stores the normal state.
    frame->show();
    frame->showMinimized();
    // The close must come after the window is really minimised, otherwise it would store the
    // normal state for the wrong reason.
    QTRY_VERIFY(frame->isMinimized());
    frame->close();
    QCOMPARE(WindowPlacement::Parse(StoredPlacement())->showCmd, unsigned(WindowPlacement::ShowNormal));
}

void TestMainFrame::onlyAPlaceOnTheScreensIsRestored()
{
    const QRect one(0, 0, 1280, 1024);
    // A second screen to the right, its panel taking the top 30 pixels.
    const QRect right(1280, 30, 1920, 1050);
    // Each case gives the screens' usable areas, the stored rectangle and the rectangle to open
    // with. A rectangle that lies wholly on one screen is kept. Otherwise its size is cut to the
    // first screen and centred there: 640x480 on 1280x1024 lands at (1280 - 640) / 2 = 320 and
    // (1024 - 480) / 2 = 272. "Too wide only" keeps its height 500, so it gets x 0 and y 262.
    const struct {
        const char *name;
        QList<QRect> screens;
        QRect stored;
        bool systemPlaces;
        QRect expected; // where the system places windows: only the size counts
    } cases[] = {
        {"fits", {one}, {31, 42, 700, 520}, false, {31, 42, 700, 520}},
        {"fills the screen", {one}, one, false, one},
        {"off the screen", {one}, {3000, 2000, 640, 480}, false, {320, 272, 640, 480}},
        {"partly off", {one}, {1000, 100, 640, 480}, false, {320, 272, 640, 480}},
        {"left of it", {one}, {-700, 0, 640, 480}, false, {320, 272, 640, 480}},
        {"too large", {one}, {0, 0, 2900, 2900}, false, one},
        {"too wide only", {one}, {100, 100, 2900, 500}, false, {0, 262, 1280, 500}},
        {"on the second screen", {one, right}, {1500, 100, 800, 600}, false, {1500, 100, 800, 600}},
        {"under its panel", {one, right}, {1500, 10, 800, 600}, false, {240, 212, 800, 600}},
        {"across both", {one, right}, {1000, 100, 800, 600}, false, {240, 212, 800, 600}},
        {"screen gone", {one}, {1500, 100, 800, 600}, false, {240, 212, 800, 600}},
        {"Wayland", {one}, {-3, -30, 700, 520}, true, {290, 252, 700, 520}},
        {"Wayland, too large", {one}, {0, 0, 2900, 900}, true, {0, 62, 1280, 900}},
    };
    for (const auto &c : cases) {
        WindowPlacement p;
        p.SetNormalRect(c.stored);
        // The first screen of the list serves as the primary one, which is where a rejected
        // rectangle is centred even if it was stored near another screen.
        const QRect got = p.RestorableRect(c.screens, c.screens.first(), c.systemPlaces);
        if (got != c.expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                 .arg(QLatin1String(c.name))
                                 .arg(got.x())
                                 .arg(got.y())
                                 .arg(got.width())
                                 .arg(got.height())));
    }

    // Any platform name of the Wayland family counts, not just the exact word, because Wayland
    // does not let a client choose or learn its window's position.
    QVERIFY(WindowPlacement::SystemPlacesWindows(QStringLiteral("wayland")));
    QVERIFY(WindowPlacement::SystemPlacesWindows(QStringLiteral("wayland-egl")));
    QVERIFY(!WindowPlacement::SystemPlacesWindows(QStringLiteral("xcb")));
    QVERIFY(!WindowPlacement::SystemPlacesWindows(QStringLiteral("offscreen")));

    // Where the system places windows, the position kept is the one stored before.
    WindowPlacement now;
    now.SetNormalRect(QRect(-3, -30, 700, 520));
    // Only the position is taken over from the stored placement; the size stays that of the
    // current window. With nothing stored the position falls back to 0,0, so the meaningless
    // -3,-30 is never kept.
    now.KeepStoredPosition(WindowPlacement::Parse(QStringLiteral("0,1,-1,-1,-1,-1,31,42,731,562")));
    QCOMPARE(now.NormalRect(), QRect(31, 42, 700, 520));
    now.KeepStoredPosition(std::nullopt);
    QCOMPARE(now.NormalRect(), QRect(0, 0, 700, 520));
}

void TestMainFrame::aPlaceOffTheScreenIsNotApplied()
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    // The left and top edges lie 100 pixels beyond the screen's last column and row. The right and
    // bottom edges add 420 and 330 to those, so the stored size is 420x330 whatever screen the
    // test runs on.
    StorePlacement(QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4")
                       .arg(area.right() + 100)
                       .arg(area.bottom() + 100)
                       .arg(area.right() + 100 + 420)
                       .arg(area.bottom() + 100 + 330));
    auto off = MakeFrame();
    // The size survives although the position is dropped, and the window is centred in the plain
    // usable area, without the menu shift that a first window gets.
    QCOMPARE(off->size(), QSize(420, 330));
    QRect centred(QPoint(), QSize(420, 330));
    centred.moveCenter(area.center());
    QCOMPARE(off->pos(), centred.topLeft());
    off.reset();

    // A stored size larger than the screen is cut to it.
    StorePlacement(QStringLiteral("0,1,-1,-1,-1,-1,0,0,2900,2900"));
    auto large = MakeFrame();
    QCOMPARE(large->size(), area.size());
    QCOMPARE(large->pos(), area.topLeft());
    large.reset();

    // A placement stored minimised, or one whose width does not fit a number, opens as without one.
    StorePlacement(QString());
    // An empty text stands for no placement and gives the geometry to compare with. The second
    // text below spans from the lowest to the highest 32-bit integer, so its width, 4294967295,
    // overflows an int and must be refused, not wrapped.
    const QRect without = MakeFrame()->geometry();
    for (const QString &text :
         {QStringLiteral("0,2,-1,-1,-1,-1,10,10,430,340"),
          QStringLiteral("0,1,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647")}) {
        StorePlacement(text);
        QCOMPARE(MakeFrame()->geometry(), without);
    }
}

void TestMainFrame::longWorkShowsTheWaitCursorAndItsPrompt()
{
    auto frame = MakeFrame();
    QVERIFY(frame);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const QString idle = frame->MessageText();
    {
        // The prompt object works by its lifetime: its constructor sets the override cursor and
        // the command's status text, and the end of the block puts both back. It needs a name,
        // since an unnamed temporary would end at once.
        const CBusyPrompt busy(frame.get(), ID_ADDRESS_READ);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QCOMPARE(frame->MessageText(), QStringLiteral("あて名ﾘｽﾄのﾌｧｲﾙからあて名ﾃﾞｰﾀを読み込みます。"));
    }
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(frame->MessageText(), idle);
    // Without a frame (a view in a test) only the cursor changes.
    {
        const CBusyPrompt busy(nullptr, ID_NAME_SAVE);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestMainFrame::kindPaneFollowsKind()
{
    int kind = 1;
    auto frame = MakeFrame(&kind);
    QCOMPARE(frame->KindPane()->text(), QStringLiteral("あて名ﾃﾞｰﾀ"));
    const QString names[] = {QStringLiteral("ﾌｧｲﾙﾃﾞｰﾀ"), QStringLiteral("あて名ﾃﾞｰﾀ"),
                             QStringLiteral("名前ﾃﾞｰﾀ"), QStringLiteral("外字ﾃﾞｰﾀ")};
    // The loop counter is the very variable the host's kind function reads, so each step switches
    // the frame's kind. The pane follows only when UpdateAll runs.
    for (kind = 0; kind < 4; ++kind) {
        frame->Commands().UpdateAll();
        QCOMPARE(frame->KindPane()->text(), names[kind]);
    }
    QCOMPARE(frame->MessageText(), QStringLiteral("ﾍﾙﾌﾟを表示するには [F1] を押してください。"));
}

void TestMainFrame::toolbarCommandTogglesAndChecks()
{
    auto frame = MakeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QAction *toggle = frame->Commands().Action(ID_VIEW_TOOLBAR_NUBO);
    QVERIFY(frame->ToolBar()->isVisible());
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!frame->ToolBar()->isVisible());
    // The check mark is refreshed by the command table's update, as for the other commands, so it
    // is read only after UpdateAll.
    frame->Commands().UpdateAll();
    QVERIFY(!toggle->isChecked());
    // The toolbar's state outlives the window.
    frame->close();
    // The tool bar must already be hidden when the second frame is shown, which proves that its
    // state was stored and read back and not just kept in the first window.
    auto again = MakeFrame();
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QVERIFY(!again->ToolBar()->isVisible());
}

void TestMainFrame::menusAndToolBarAreBuiltFromTheRows()
{
    // Rows for two of the tool bar's buttons and one menu item; the rest of the view's are missing.
    const std::vector<CommandRow> rows = {
        {.id = ID_FILE_SAVE, .textId = IDS_MENU_FILE_SAVE, .picture = 1, .action = []() {}},
        {.id = ID_EDIT_UNDO,
         .textId = IDS_MENU_EDIT_UNDO,
         .promptId = IDS_UNDO_TEXT,
         .picture = 5,
         .action = []() {}},
        {.id = ID_EDIT_SELECT_ALL,
         .textId = IDS_MENU_SELECT_ALL,
         .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
         .action = []() {}},
    };
    auto frame = MakeFrame(nullptr, QString(), rows);
    CCommandTable &t = frame->Commands();
    QCOMPARE(t.Action(ID_EDIT_SELECT_ALL)->text(), QStringLiteral("全て選択(&A)"));
    QCOMPARE(t.Action(ID_EDIT_SELECT_ALL)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    // A row's own prompt string gives the status prompt and the tool tip, which names the button.
    QAction *undo = t.Action(ID_EDIT_UNDO);
    QCOMPARE(undo->statusTip(), PromptText(IDS_UNDO_TEXT));
    QCOMPARE(undo->toolTip(), TipText(IDS_UNDO_TEXT));
    QCOMPARE(frame->ToolBar()->widgetForAction(undo)->accessibleName(), TipText(IDS_UNDO_TEXT));
    QVERIFY(!undo->icon().isNull());
    // Index 1 is the edit menu, as the titles at the end of the test confirm. The menu and the
    // tool bar share one QAction, so enabling or renaming the command changes both.
    QVERIFY(frame->menuBar()->actions()[1]->menu()->actions().contains(undo));
    // Save, separator, separator, undo, separator, help topics: the buttons without a row are left out
    // and named.
    QStringList tools;
    for (const QAction *a : frame->ToolBar()->actions())
        tools << (a->isSeparator() ? QStringLiteral("|") : QString::number(CCommandTable::IdOf(a)));
    // Separators stay even when no button between them has a row, which is why two stand side by
    // side here. Help topics appears without a row from the test because the frame brings that
    // command itself.
    QCOMPARE(tools, (QStringList{QString::number(ID_FILE_SAVE), "|", "|", QString::number(ID_EDIT_UNDO), "|",
                                 QString::number(ID_HELP_FINDER)}));
    const std::vector<int> missing = frame->MissingCommands();
    for (const int id :
         {ID_FILE_NEW_NUBO, ID_EDIT_CUT, ID_EDIT_DELETE, ID_EDIT_REDO, ID_EDIT_COPY, ID_APP_ABOUT})
        QVERIFY2(std::count(missing.begin(), missing.end(), id) != 0, qPrintable(QString::number(id)));
    // Help topics and exit have no row in this test either, yet they must not be reported, since
    // the frame supplies them. Reporting is meant for commands that a menu or the tool bar names
    // and nobody added.
    for (const int id : {ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_SELECT_ALL, ID_HELP_FINDER, ID_APP_EXIT})
        QVERIFY2(std::count(missing.begin(), missing.end(), id) == 0, qPrintable(QString::number(id)));
    const QStringList menus = {QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("編集(&E)"),
                               QStringLiteral("表示(&V)"), QStringLiteral("ﾍﾙﾌﾟ(&H)")};
    QStringList titles;
    for (QAction *a : frame->menuBar()->actions())
        titles << a->text();
    QCOMPARE(titles, menus);
}

void TestMainFrame::disabledCommandDoesNotRun()
{
    // Both variables are captured by reference in the row below and declared before the frame, so
    // they still exist while the frame is being destroyed.
    int runs = 0;
    bool allowed = false;
    auto frame =
        MakeFrame(nullptr, QString(),
                  {{.id = ID_EDIT_SELECT_ALL,
                    .textId = IDS_MENU_SELECT_ALL,
                    .shortcut = QKeySequence(Qt::CTRL | Qt::Key_A),
                    .enabled = [&allowed]() { return allowed; },
                    .action = [&runs]() { ++runs; }},
                   {.id = ID_EDIT_COPY, .textId = IDS_MENU_EDIT_COPY, .enabled = []() { return true; }}});
    CCommandTable &t = frame->Commands();
    // Execute checks the rule itself and returns false without running the action, so a command
    // cannot be started from code while its rule forbids it.
    QVERIFY(!t.Execute(ID_EDIT_SELECT_ALL));
    QCOMPARE(runs, 0);
    QVERIFY(!t.Action(ID_EDIT_SELECT_ALL)->isEnabled());
    allowed = true;
    // The rule runs again before the shortcut is looked up.
    frame->show();
    // Shortcuts only reach an active window, so being exposed is not enough before the key is
    // sent.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(runs, 1);
    // A command without an action stays disabled whatever its rule says.
    t.UpdateAll();
    QVERIFY(!t.Action(ID_EDIT_COPY)->isEnabled());
    // RuleAllows reports the rule alone, while the action's enabled state also needs an action to
    // run. The copy row has a rule that says yes and nothing to do, so the two differ.
    QVERIFY(t.RuleAllows(ID_EDIT_COPY));
}

void TestMainFrame::f1DoesNothingShiftF1EntersContextHelp()
{
    auto frame =
        MakeFrame(nullptr, AppTestEnv::BinDir() + QStringLiteral("/NUBO.qch"),
                  {{.id = ID_FILE_NEW_NUBO, .textId = IDS_MENU_FILE_NEW, .picture = 0, .action = []() {
                        // QFAIL marks the running test as failed but returns only from this
                        // lambda, so the test function goes on to its later checks.
                        QFAIL("the command ran in context help");
                    }}});
    frame->show();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_F1);
    QVERIFY(!frame->HelpWindow());
    QVERIFY(!frame->InContextHelp());
    QVERIFY(m_prompter->Asked().empty());

    QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(frame->InContextHelp());
    // Escape leaves context help without showing a topic; the mode then has to be entered again
    // for the click below.
    QTest::keyClick(frame.get(), Qt::Key_Escape);
    QVERIFY(!frame->InContextHelp());

    // In context help a click on a toolbar button shows that command's topic.
    QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
    QWidget *newButton = frame->ToolBar()->widgetForAction(frame->Commands().Action(ID_FILE_NEW_NUBO));
    // The click is taken by context help: it ends the mode and opens the topic, and the button's
    // own action must not run.
    QTest::mouseClick(newButton, Qt::LeftButton);
    QVERIFY(!frame->InContextHelp());
    QVERIFY(frame->HelpWindow());
    QVERIFY2(frame->HelpWindow()->CurrentUrl().toString().contains(QStringLiteral("commands.html")),
             qPrintable(frame->HelpWindow()->CurrentUrl().toString()));
}

void TestMainFrame::missingHelpFileNamesItsPath()
{
    // The path lies in the fresh temporary folder, so nothing exists there until the test writes
    // its junk file to the same place.
    const QString missing = m_env->Path(QStringLiteral("NUBO.qch"));
    auto frame = MakeFrame(nullptr, missing);
    frame->Commands().Action(ID_HELP_FINDER)->trigger();
    QCOMPARE(m_prompter->Texts(),
             std::vector<std::string>{
                 ("Not Exist Html Help File\n\n   File Path [ " + missing + " ]").toStdString()});
    QVERIFY(!frame->HelpWindow());

    // A file that is no help at all is reported the same way.
    QFile junk(missing);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a help file");
    junk.close();
    frame->WinHelp(0, HELP_CONTENTS);
    // The prompter keeps counting over the whole test: one message for the absent file and one for
    // the junk file make two.
    QCOMPARE(m_prompter->Asked().size(), size_t(2));
    QVERIFY(!frame->HelpWindow());
}

void TestMainFrame::helpRequestsOpenTheHelpWindow()
{
    auto frame = MakeFrame(nullptr, AppTestEnv::BinDir() + QStringLiteral("/NUBO.qch"));
    frame->WinHelp(0, HELP_FINDER);
    CHelpWindow *help = frame->HelpWindow();
    QVERIFY(help);
    QVERIFY(help->IsReady());
    QVERIFY(help->isVisible());
    QCOMPARE(help->CurrentTab(), int(CHelpWindow::IndexTab));
    QVERIFY(help->CurrentUrl().toString().endsWith(QStringLiteral("index.html")));

    // Help context numbers are a base plus an id, one base for dialog controls and another for
    // commands, so equal ids of the two sorts stay apart.
    frame->WinHelp(kHelpControlBase + IDC_TRANSFER, HELP_CONTEXT);
    QVERIFY(help->CurrentUrl().toString().contains(QStringLiteral("transfer.html")));
    QCOMPARE(help->CurrentTab(), int(CHelpWindow::ContentsTab));
    // A context without a topic shows the contents.
    frame->WinHelp(kHelpCommandBase + 40000, HELP_CONTEXT);
    QCOMPARE(help->CurrentTab(), int(CHelpWindow::ContentsTab));
    frame->WinHelp(0, HELP_HELPONHELP);
    QCOMPARE(help->CurrentTab(), int(CHelpWindow::SearchTab));
    QVERIFY(m_prompter->Asked().empty());
}

void TestMainFrame::helpSearchFindsPagesWhenItsTabIsClicked()
{
    auto frame = MakeFrame(nullptr, AppTestEnv::BinDir() + QStringLiteral("/NUBO.qch"));
    frame->WinHelp(0, HELP_FINDER);
    CHelpWindow *help = frame->HelpWindow();
    QVERIFY(help && help->IsReady());
    auto *tabs = help->findChild<QTabWidget *>();
    QVERIFY(tabs);
    // The tab is chosen by a real click on the middle of its rectangle, so the search page is
    // reached the way a user reaches it and not through a help request.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(CHelpWindow::SearchTab).center());
    QCOMPARE(help->CurrentTab(), int(CHelpWindow::SearchTab));
    auto *engine = help->findChild<QHelpSearchEngine *>();
    QVERIFY(engine);
    // The index is built in the background: search again until it answers, for a while.
    QElapsedTimer waited;
    waited.start();
    int hits = 0;
    while (hits == 0 && waited.elapsed() < 20000) {
        // The spy is made before the search starts, so a quick answer cannot slip past it. A round
        // waits at most 2000 ms for the answer and 200 ms more if there were no hits; no new round
        // starts after 20 seconds.
        QSignalSpy finished(engine, &QHelpSearchEngine::searchingFinished);
        engine->search(QStringLiteral("CSV"));
        if (finished.wait(2000))
            hits = engine->searchResultCount();
        if (hits == 0)
            QTest::qWait(200);
    }
    QVERIFY(hits > 0);
}

void TestMainFrame::helpCollectionIsKeptInTheUserCache()
{
    const QString cache = m_env->Path(QStringLiteral("cache"));
    {
        auto frame = MakeFrame(nullptr, AppTestEnv::BinDir() + QStringLiteral("/NUBO.qch"));
        frame->WinHelp(0, HELP_FINDER);
        QVERIFY(frame->HelpWindow() && frame->HelpWindow()->IsReady());
        // The collection file is named after the help file but lies in the user's cache, as the
        // program's own folder may be read-only.
        QVERIFY(QFileInfo(cache + QStringLiteral("/nubo/NUBO.qhc")).isFile());
    }
    // A cache folder that cannot be made (its parent is a file): the help still opens and shows its page.
    QFile blocker(m_env->Path(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder cannot be created below a plain file, so this fails even for a user with all
    // rights, where removing write permission would not. The next test's environment sets the
    // variable anew.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/cache")));
    auto frame = MakeFrame(nullptr, AppTestEnv::BinDir() + QStringLiteral("/NUBO.qch"));
    frame->WinHelp(0, HELP_CONTENTS);
    QVERIFY(m_prompter->Asked().empty());
    QVERIFY(frame->HelpWindow() && frame->HelpWindow()->IsReady());
    QVERIFY(frame->HelpWindow()->CurrentUrl().toString().endsWith(QStringLiteral("index.html")));
}

// The macro supplies a main function that creates the QApplication the widgets need and then runs
// the test class.
QTEST_MAIN(TestMainFrame)
#include "TestMainFrame.moc"
