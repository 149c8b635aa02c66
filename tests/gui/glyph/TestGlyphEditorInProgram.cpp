// The glyph editor as the program opens it with the "外字編集" button, used the way a user does: F1
// in its open menus shows the topic of the editor or of the highlighted item, in a help window that
// takes input while the editor stays open (and the main window behind the editor does not), and a
// dot drawn on one size is stored after the user has walked back over the sizes and ended with OK.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "../view/PaneTestEnv.h"
#include "GuiGlyphTestUtil.h"
#include "app/CCommandTable.h"
#include "app/CHelpWindow.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "controls/CNUBOButton.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEndDialog.h"
#include "glyph/CGlyphListBox.h"
#include "glyph/CInputHiraDialog.h"
#include "model/Cp932Codec.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// A click as the window system delivers it: to the top-level window under the pointer, which drops
// it while a modal window blocks that window.
void SystemClick(QWidget *widget, QPoint pos)
{
    QWindow *window = widget->window()->windowHandle();
    QVERIFY(window);
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(pos)));
}

void SystemKey(QWidget *widget, Qt::Key key)
{
    QWindow *window = widget->window()->windowHandle();
    QVERIFY(window);
    QTest::keyClick(window, key);
}

// Opens a menu of the editor with a click on its title in the menu bar; null when it did not open.
QMenu *OpenMenu(CGlyphDialog &editor, int index)
{
    QAction *title = editor.MenuBar()->actions().value(index);
    if (!title || !title->menu())
        return nullptr;
    SystemClick(editor.MenuBar(), editor.MenuBar()->actionGeometry(title).center());
    QMenu *menu = title->menu();
    return QTest::qWaitFor([menu]() { return menu->isVisible(); }) ? menu : nullptr;
}

QString Page(const CHelpWindow *help)
{
    return help ? help->CurrentUrl().fileName() : QString();
}

// Clicks "外字編集" and runs steps in the editor while it runs modally; an editor that the steps
// leave open is closed without saving.
void RunEditor(CNUBOView &view, const std::function<void(CGlyphDialog &)> &steps)
{
    bool ran = false;
    QObject guard; // drops the pending step if the editor never opens
    QTimer::singleShot(0, &guard, [&]() {
        auto *editor = qobject_cast<CGlyphDialog *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        ran = true;
        steps(*editor);
        if (editor->isVisible())
            editor->done(QDialog::Rejected);
    });
    QTest::mouseClick(view.Button(IDC_GLYPH_EDIT), Qt::LeftButton);
    QVERIFY2(ran, "the glyph editor did not open");
}

} // namespace

class TestGlyphEditorInProgram : public QObject {
    Q_OBJECT

private slots:
    void f1InTheMenusOpensAHelpWindowThatStaysUsable()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        QTest::mouseClick(t.view->Button(IDC_KIND_GLYPH), Qt::LeftButton);
        CNUBOButton *fileKind = t.view->Button(IDC_KIND_FILE);

        RunEditor(*t.view, [&](CGlyphDialog &editor) {
            // The main window updates the editor's commands with its own while the editor is open.
            QCOMPARE(frame->GlyphDialog(), &editor.Commands());

            // F1 in the open help menu with no item highlighted: the editor's own topic.
            QMenu *help = OpenMenu(editor, 2);
            QVERIFY(help);
            SystemKey(help, Qt::Key_F1);
            CHelpWindow *window = frame->HelpWindow();
            QVERIFY(window && window->isVisible());
            QCOMPARE(Page(window), QStringLiteral("glyph.html"));
            QVERIFY(!help->isVisible());

            // The help window takes a click while the editor is open ...
            QTabBar *tabs = window->findChild<QTabWidget *>()->tabBar();
            SystemClick(tabs, tabs->tabRect(CHelpWindow::IndexTab).center());
            QCOMPARE(window->CurrentTab(), int(CHelpWindow::IndexTab));
            // ... and the main window behind the editor does not.
            SystemClick(fileKind, fileKind->rect().center());
            QCOMPARE(t.view->CurrentKind(), int(DATAKIND_GLYPH));

            // F1 on a highlighted item: that command's topic.
            help = OpenMenu(editor, 2);
            QVERIFY(help);
            SystemKey(help, Qt::Key_Down);
            QCOMPARE(CCommandTable::IdOf(help->activeAction()), int(ID_HELP_FINDER));
            SystemKey(help, Qt::Key_F1);
            QCOMPARE(Page(window), QStringLiteral("helphelp.html"));
            QVERIFY(editor.isVisible());
        });
        QCOMPARE(frame->GlyphDialog(), nullptr);
    }

    void aDotOnTheSecondSizeIsStoredAfterGoingBack()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        // Slot 4 of the left document: a dot in the corner of every size, read "ほし".
        std::array<CGlyph, kGlyphSizeCount> glyphs;
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            glyphs[size_t(i)] = Blank(kGlyphSizes[i]);
            glyphs[size_t(i)].SetDot(0, 0);
        }
        QVERIFY(BuildGlyphEntry(*GetEntry(t.Left(), DATAKIND_GLYPH, 4), glyphs, Utf8ToCp932("ほし").bytes));
        QTest::mouseClick(t.view->Button(IDC_KIND_GLYPH), Qt::LeftButton);
        CNUBOListBox *list = t.view->List(CNUBOView::Left);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QCOMPARE(list->CaretIndex(), 4);

        RunEditor(*t.view, [](CGlyphDialog &editor) {
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton); // 24x24
            Click(*editor.Canvas(), 5, 7);
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton); // 30x30
            QTest::mouseClick(editor.BackButton(), Qt::LeftButton); // 24x24
            QTest::mouseClick(editor.BackButton(), Qt::LeftButton); // 16x16
            QCOMPARE(editor.SizeList()->currentRow(), 0);

            // On through every size; after the last, the reading is kept as it was and confirmed.
            while (editor.SizeList()->currentRow() < editor.SizeList()->count() - 1)
                QTest::mouseClick(editor.NextButton(), Qt::LeftButton);
            QTimer::singleShot(0, &editor, []() {
                auto *input = qobject_cast<CInputHiraDialog *>(QApplication::activeModalWidget());
                if (!input)
                    return;
                QTimer::singleShot(0, input, []() {
                    if (auto *end = qobject_cast<CGlyphEndDialog *>(QApplication::activeModalWidget()))
                        QTest::mouseClick(end->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
                });
                QTest::mouseClick(input->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
            });
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton);
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        });

        const MEMORYENTRY *entry = GetEntry(t.Left(), DATAKIND_GLYPH, 4);
        CGlyph stored = Blank(24);
        QVERIFY(stored.LoadStoredBlock(entry->Payload(), 24, 24));
        QVERIFY(stored.GetDot(5, 7));
        QVERIFY(stored.GetDot(0, 0));
        QVERIFY(t.Left().bModified);
    }
};

QTEST_MAIN(TestGlyphEditorInProgram)
#include "TestGlyphEditorInProgram.moc"
