// The real window's commands: each command of the menus, keys and form buttons is registered once, and
// none is left without its action.

#include <QAction>

#include "PaneTestEnv.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"

using namespace nubo;
using namespace nubo::test;

class TestCommandRegistry : public QObject {
    Q_OBJECT
private slots:
    void everyCommandIsRegisteredOnce()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CCommandTable &table = t.app->MainFrame()->Commands();
        QCOMPARE(t.view->DuplicateIds(), std::vector<int>());
        QCOMPARE(table.DuplicateIds(), std::vector<int>());
        int actions = 0;
        for (const QAction *action : t.app->MainFrame()->findChildren<QAction *>()) {
            const int id = CCommandTable::IdOf(action);
            if (id == 0 || table.Action(id) != action)
                continue;
            ++actions;
            QVERIFY2(table.HasHandler(id), qPrintable(QStringLiteral("command %1 has no action").arg(id)));
        }
        QVERIFY(actions > 20);
        for (const int id : {IDC_OPEN_LEFT, IDC_OPEN_RIGHT, IDC_READ_PRINTER, IDC_TRANSFER, IDC_COPY,
                             IDC_PASTE, IDC_GLYPH_EDIT})
            QVERIFY2(t.view->IsRegistered(id), qPrintable(QStringLiteral("button %1 has no action").arg(id)));
    }
};

QTEST_MAIN(TestCommandRegistry)
#include "TestCommandRegistry.moc"
