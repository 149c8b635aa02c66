// The panes driven as a user drives them: rows clicked with the mouse, menus opened and their items
// chosen with the mouse, questions answered in real message boxes, the kind buttons pressed through
// the accessibility interface. What the commands did is read from the images and the clipboard.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "PaneTestEnv.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/QtPrompter.h"
#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "view/PaneClipboard.h"

using namespace nubo;
using namespace nubo::test;

namespace {


void ClickRow(CNUBOListBox *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Opens a menu of the menu bar with the mouse and clicks the item of the command in it.
bool ChooseFromMenu(CMainFrame *frame, const QString &title, int id)
{
    QMenuBar *bar = frame->menuBar();
    QAction *menuAction = nullptr;
    for (QAction *a : bar->actions())
        if (a->text() == title)
            menuAction = a;
    if (!menuAction)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu *menu = menuAction->menu();
    if (!QTest::qWaitFor([menu]() { return menu->isVisible(); }))
        return false;
    QAction *item = frame->Commands().Action(id);
    if (!item->isEnabled()) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return QTest::qWaitFor([menu]() { return !menu->isVisible(); });
}

// Clicks a button of the next message box with the mouse, as soon as the box is shown (looking for
// it for 5 s).
void AnswerNextBox(const QString &caption, bool *answered, int tries = 250)
{
    QTimer::singleShot(20, [caption, answered, tries]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (tries > 1)
                AnswerNextBox(caption, answered, tries - 1);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == caption) {
                *answered = true;
                QTest::mouseClick(b, Qt::LeftButton);
            }
    });
}

// Two address entries in the left pane's image and another one in the right pane's (a new file).
void PrepareAddressPanes(PaneTestEnv &t)
{
    PutAddress(t.Left(), 0, kA);
    PutAddress(t.Left(), 1, kB);
    PutAddress(t.Right(), 4, kC);
    t.view->SelectKind(DATAKIND_ADDRESS);
}

} // namespace

class TestUserInput : public QObject {
    Q_OBJECT
private slots:
    void editMenuActsOnRowsClickedWithTheMouse_data()
    {
        QTest::addColumn<int>("command");
        QTest::addRow("copy") << int(ID_EDIT_COPY);
        QTest::addRow("cut") << int(ID_EDIT_CUT);
        QTest::addRow("delete") << int(ID_EDIT_DELETE);
    }
    void editMenuActsOnRowsClickedWithTheMouse()
    {
        QFETCH(int, command);
        PaneTestEnv t;
        QVERIFY(t.Start());
        PrepareAddressPanes(t);
        CMainFrame *frame = t.app->MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        CNUBOListBox *left = t.view->List(CNUBOView::Left);
        ClickRow(left, 0);
        ClickRow(left, 1, Qt::ControlModifier);
        QCOMPARE(left->SelectedRows(), QList<int>({0, 1}));
        t.prompter.Script({IDYES});

        // Closing the menu gives the focus back to the list; the rows stay selected for the command.
        QVERIFY(ChooseFromMenu(frame, QStringLiteral("編集(&E)"), command));
        if (command == ID_EDIT_DELETE) {
            QCOMPARE(t.prompter.Asked().size(), size_t(1));
            QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS).empty());
        } else {
            const Bytes block = GetPaneClipboard(DATAKIND_ADDRESS);
            QVERIFY(block.size() > 4);
            QCOMPARE(block[0], uint8_t(2)); // two records
            QCOMPARE(left->SelectedRows(), QList<int>({0, 1}));
        }
    }

    void clickIntoTheActiveAddressBoxKeepsTheSelection()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PrepareAddressPanes(t);
        QVERIFY(QTest::qWaitForWindowActive(t.app->MainFrame()));
        CNUBOListBox *left = t.view->List(CNUBOView::Left);
        ClickRow(left, 1);
        CNUBOEdit *address = t.view->AddressBox(CNUBOView::Left);
        QTest::mouseClick(address, Qt::LeftButton);
        QTRY_VERIFY(address->hasFocus());
        QCOMPARE(left->SelectedRows(), QList<int>({1}));
        t.prompter.Script({IDYES});
        QTest::keyClick(address, Qt::Key_Delete);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0}));
    }

    void pasteButtonLeavesTheTargetsSelected()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PrepareAddressPanes(t);
        QVERIFY(QTest::qWaitForWindowActive(t.app->MainFrame()));
        CNUBOListBox *left = t.view->List(CNUBOView::Left);
        ClickRow(left, 0);
        QTest::mouseClick(t.view->Button(IDC_COPY), Qt::LeftButton);
        ClickRow(left, 6);
        t.prompter.Script({IDYES});
        QTest::mouseClick(t.view->Button(IDC_PASTE), Qt::LeftButton);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 6}));
        // The selection that the paste restored is still there once the list has the focus back.
        QTRY_VERIFY(left->hasFocus());
        QCOMPARE(left->SelectedRows(), QList<int>({6}));
        QCOMPARE(left->CaretIndex(), 6);
    }

    void firstClickAfterAQuestionSelects()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        PrepareAddressPanes(t);
        CMainFrame *frame = t.app->MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        ClickRow(t.view->List(CNUBOView::Left), 0);

        // The question is a real message box, answered with the mouse.
        QtPrompter boxes;
        SetPrompter(&boxes);
        bool answered = false;
        AnswerNextBox(QStringLiteral("はい"), &answered);
        QTest::mouseClick(t.view->Button(IDC_TRANSFER), Qt::LeftButton);
        QVERIFY(answered);
        SetPrompter(&t.prompter);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 4}));

        // No window is active once the box has gone; the click on a row of the other list asks for
        // the main window's activation, which arrives after the click itself.
        CNUBOListBox *right = t.view->List(CNUBOView::Right);
        QVERIFY(!frame->isActiveWindow());
        ClickRow(right, 4);
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QTRY_COMPARE(t.view->ActiveSide(), CNUBOView::Right);
        QCOMPARE(right->SelectedRows(), QList<int>({4}));
        t.prompter.Script({IDYES});
        QTest::keyClick(right, Qt::Key_Delete);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0}));
    }

    void kindButtonsFollowTheAccessibilityActions()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        QVERIFY(QTest::qWaitForWindowActive(t.app->MainFrame()));
        // Every action the buttons offer a screen reader, except moving the focus, each on another
        // button: the kind switches and the panes follow.
        QStringList actions = QAccessible::queryAccessibleInterface(t.view->Button(IDC_KIND_FILE))
                                  ->actionInterface()
                                  ->actionNames();
        actions.removeAll(QAccessibleActionInterface::setFocusAction());
        QVERIFY(!actions.isEmpty());
        int kind = DATAKIND_ADDRESS;
        for (const QString &action : actions) {
            CNUBOButton *button = t.view->Button(IDC_KIND_FILE + kind);
            QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(action);
            QTRY_VERIFY2(t.view->CurrentKind() == kind, qPrintable(action));
            QVERIFY(button->isChecked());
            QCOMPARE(t.view->List(CNUBOView::Left)->count(), SlotCount(kind));
            QCOMPARE(t.app->MainFrame()->KindPane()->text(), CMainFrame::KindPaneText(kind));
            ++kind;
        }
    }
};

QTEST_MAIN(TestUserInput)
#include "TestUserInput.moc"
