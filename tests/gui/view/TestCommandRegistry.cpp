// The real window's commands: each command of the menus, keys and form buttons is registered once with
// its place in the window, every menu item and tool bar button has its row, and the menus show the
// rows' texts and keys.

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include "PaneTestEnv.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Whether the window shows the action: in a menu or the tool bar, or as a key.
bool Placed(const QAction *action)
{
    if (!action->shortcut().isEmpty())
        return true;
    for (const QObject *o : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(o) || qobject_cast<const QToolBar *>(o))
            return true;
    }
    return false;
}

} // namespace

class TestCommandRegistry : public QObject {
    Q_OBJECT
private slots:
    void everyCommandIsRegisteredOnceWithItsPlace()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        CCommandTable &table = frame->Commands();
        QCOMPARE(t.view->DuplicateIds(), std::vector<int>());
        QCOMPARE(table.DuplicateIds(), std::vector<int>());
        // Every menu item and tool bar button of the frame has a row.
        QCOMPARE(frame->MissingCommands(), std::vector<int>());
        int actions = 0;
        for (const QAction *action : frame->findChildren<QAction *>()) {
            const int id = CCommandTable::IdOf(action);
            if (id == 0 || table.Action(id) != action)
                continue;
            ++actions;
            const QString name = QString::number(id);
            QVERIFY2(table.HasHandler(id), qPrintable(QStringLiteral("command %1 has no action").arg(name)));
            QVERIFY2(Placed(action), qPrintable(QStringLiteral("command %1 has no place").arg(name)));
        }
        QVERIFY(actions > 20);
        // Each of the view's rows is a form button or a command the frame shows.
        for (const int id : t.view->RegisteredIds()) {
            const QAction *action = table.Action(id);
            QVERIFY2(t.view->Control(id) || (action && Placed(action)),
                     qPrintable(QStringLiteral("row %1 has no place").arg(id)));
        }
        for (const int id : {IDC_OPEN_LEFT, IDC_OPEN_RIGHT, IDC_READ_PRINTER, IDC_TRANSFER, IDC_COPY,
                             IDC_PASTE, IDC_GLYPH_EDIT})
            QVERIFY2(t.view->IsRegistered(id), qPrintable(QStringLiteral("button %1 has no action").arg(id)));
    }

    void menusAndToolBarShowTheRows()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        CCommandTable &c = frame->Commands();
        QCOMPARE(c.Action(ID_FILE_NEW_NUBO)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(c.Action(ID_EDIT_DELETE)->shortcut(), QKeySequence(Qt::Key_Delete));
        QCOMPARE(c.Action(ID_VIEW_REFRESH)->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(c.Action(ID_FILE_OPEN_PRINTER)->statusTip(), QStringLiteral("ORBEL本体からﾌｧｲﾙを読み込む"));
        QCOMPARE(c.Action(ID_FILE_OPEN_PRINTER)->toolTip(), QStringLiteral("ORBELﾌｧｲﾙ読み込み"));
        QCOMPARE(c.Action(ID_EDIT_UNDO)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(c.Action(ID_EDIT_REDO)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
        QVERIFY(c.Action(ID_VIEW_TOOLBAR_NUBO)->isCheckable());
        // Toolbar: new, save, separator, cut, delete, separator, undo, redo, separator, help topics.
        const QList<QAction *> tools = frame->ToolBar()->actions();
        QCOMPARE(tools.size(), 10);
        const int expected[] = {ID_FILE_NEW_NUBO, ID_FILE_SAVE, 0, ID_EDIT_CUT,   ID_EDIT_DELETE, 0,
                                ID_EDIT_UNDO,     ID_EDIT_REDO, 0, ID_HELP_FINDER};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(tools[i]->isSeparator(), expected[i] == 0);
            if (expected[i])
                QCOMPARE(CCommandTable::IdOf(tools[i]), expected[i]);
        }

        // What a screen reader reads of each item of the open menus: the name, and the key apart from
        // it, in the menus' order.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QStringList read;
        for (QAction *menuAction : frame->menuBar()->actions()) {
            QMenu *menu = menuAction->menu();
            menu->popup(frame->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
            read << menuAction->text();
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface *item = iface->child(i);
                if (item->role() == QAccessible::Separator) {
                    read << QStringLiteral("-");
                    continue;
                }
                const QString name = item->text(QAccessible::Name);
                const QString key = item->text(QAccessible::Accelerator);
                read << (key.isEmpty() ? name : name + QStringLiteral(" / ") + key);
            }
            menu->close();
        }
        const QString del = QKeySequence(Qt::Key_Delete).toString();
        const QStringList expectedMenus = {
            "ﾌｧｲﾙ(&F)",
            "新規作成(N) / Ctrl+N",
            "開く(O) / Alt+O",
            "上書き保存(S) / Ctrl+S",
            "名前を付けて保存(A)... / Alt+A",
            "-",
            "あて名ﾃﾞｰﾀ読み込み...",
            "あて名ﾃﾞｰﾀ保存...",
            "-",
            "名前ﾃﾞｰﾀ読み込み...",
            "名前ﾃﾞｰﾀ保存...",
            "-",
            "本体の選択(S)... / Alt+S",
            "複数の本体へ転送(M)... / Alt+M",
            "本体データの復元(R)... / Alt+R",
            "-",
            "最近使ったﾌｧｲﾙ",
            "-",
            "終了(X) / Alt+X",
            "編集(&E)",
            "元に戻す(U) / Ctrl+Z",
            "やり直し(R) / Ctrl+Y",
            "-",
            "ｺﾋﾟｰ(O) / Ctrl+C",
            "切り取り(C) / Ctrl+X",
            "貼り付け(P) / Ctrl+V",
            "-",
            "データの編集(E)... / Alt+E",
            "-",
            "全転送...",
            "-",
            "全て選択(A) / Ctrl+A",
            "-",
            "削除(D) / " + del,
            "表示(&V)",
            "ﾂｰﾙ ﾊﾞｰ(T) / Alt+T",
            "-",
            "最新の情報に更新 / F5",
            "ﾍﾙﾌﾟ(&H)",
            "ﾄﾋﾟｯｸの検索(H) / Alt+H",
            "ZENKOR Webﾍﾟｰｼﾞ(K) / Alt+K",
            "-",
            "ﾊﾞｰｼﾞｮﾝ情報(A)... / Alt+A",
        };
        QCOMPARE(read, expectedMenus);
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "TestCommandRegistry.moc"
