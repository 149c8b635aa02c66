// What a screen reader finds: every object that takes the focus has a name, in the main window, the
// glyph editor and each dialog; the status panes say what they show, and a lock that is off says
// nothing.

#include "lists/ListCommand.h" // before Qt, whose keyword "slots" the list results use as a name

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "PaneTestEnv.h"
#include "app/CAboutDlg.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "controls/CNUBOButton.h"
#include "glyph/CCharacterDialog.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEndDialog.h"
#include "glyph/CInputHiraDialog.h"
#include "glyph/CharacterFont.h"
#include "link/CComMsg.h"
#include "link/COverwriteDlg.h"
#include "link/COverwriteDlg1.h"
#include "link/CPrinterChoiceDlg.h"
#include "link/CSeveralPrintersDlg.h"
#include "view/CListImportDialog.h"
#include "view/CRestoreDlg.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Builds the text by which a failure message identifies an object: class name, object name and the
// role as its QAccessible number. An interface without a QObject behind it gets "?" and an empty
// object name.
QString Describe(QAccessibleInterface *iface)
{
    QObject *object = iface->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(iface->role()));
}

// The focusable objects below iface that have no name, each described once.
void CollectUnnamed(QAccessibleInterface *iface, QStringList &unnamed, int depth = 0)
{
    // child() may return null, and that ends here too, so the recursion below needs no check of
    // its own. The window itself is depth 0; objects at depth 40 are still examined, those at 41
    // are not, which bounds the recursion.
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    // A table's empty cell is a value that is empty, not a control without a name.
    const bool emptyCell = iface->role() == QAccessible::Cell;
    // A name of blanks alone counts as missing because of the trimming. An object that is skipped
    // here, for example an invisible one, still has its children walked below.
    if (state.focusable && !emptyCell && !state.invisible &&
        iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed.append(Describe(iface));
    for (int i = 0; i < iface->childCount(); ++i)
        CollectUnnamed(iface->child(i), unnamed, depth + 1);
}

QStringList UnnamedIn(QWidget *window)
{
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

// Shows a dialog, walks it and closes it.
QStringList UnnamedInDialog(QDialog &dialog)
{
    // The dialog has to be on screen before the walk: widgets that are not shown report themselves
    // invisible, and CollectUnnamed passes over those, so an unshown dialog would yield an empty
    // list.
    dialog.show();
    // The message takes the place of an object description, so the list is not empty and the
    // caller's isEmpty() check fails with this text.
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {QStringLiteral("the dialog was not shown")};
    QStringList unnamed = UnnamedIn(&dialog);
    dialog.reject();
    return unnamed;
}

// Finds a status bar label by the id that CCommandTable holds for it, not by position or text.
// Returns null if no label carries the id, so callers check before use.
QLabel *PaneOf(CMainFrame &frame, int id)
{
    for (QLabel *label : frame.statusBar()->findChildren<QLabel *>())
        if (CCommandTable::IdOf(label) == id)
            return label;
    return nullptr;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a dialog factory as a column value. It has to stand
// outside any namespace and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(std::function<std::unique_ptr<QDialog>()>)

class TestAccessibleNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mainWindowAndItsFocusAreNamed()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        // QApplication::focusWidget() is null while no window of the program is active, so the Tab
        // walk below depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        const QStringList unnamed = UnnamedIn(frame);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));

        // The start-up focus and each Tab stop after it land on a named object.
        for (int stop = 0; stop < 12; ++stop) {
            // Read again on each pass, since the Tab at the end of the previous one moved the
            // focus. Stop 0 is the start-up focus and stops 1 to 11 follow one Tab each.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, "nothing has the focus");
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(focus);
            QVERIFY2(iface && !iface->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(QStringLiteral("Tab stop %1: %2").arg(stop).arg(Describe(iface))));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }

    void statusPanesExposeWhatTheyShow()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        QLabel *kind = frame->KindPane();
        QVERIFY(!kind->text().isEmpty());
        QAccessibleInterface *kindIface = QAccessible::queryAccessibleInterface(kind);
        QCOMPARE(kindIface->text(QAccessible::Description), kind->text());
        QVERIFY(!kindIface->text(QAccessible::Name).isEmpty());

        // The offscreen platform knows no lock keys: every lock is off, and no pane names one.
        for (int id : {ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
            QLabel *pane = PaneOf(*frame, id);
            QVERIFY(pane);
            QCOMPARE(pane->text(), QString());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(pane);
            QCOMPARE(iface->text(QAccessible::Name), QString());
            QCOMPARE(iface->text(QAccessible::Description), QString());
        }
    }

    void glyphEditorIsNamed()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        QTest::mouseClick(t.view->Button(IDC_KIND_GLYPH), Qt::LeftButton);
        // Starts out not empty, so the test fails if the callback never runs or finds some other
        // modal window; only a completed walk replaces it.
        QStringList unnamed{QStringLiteral("the glyph editor did not open")};
        // Context object of the timer. It is declared after the list and so destroyed before it,
        // which cancels a callback still pending when the test returns; the callback holds
        // references to these locals.
        QObject guard;
        // Queued before the click, because the click does not return while the editor is modal.
        // The callback runs inside the editor's event loop, and done() ends that loop so that the
        // check after the click is reached.
        QTimer::singleShot(0, &guard, [&]() {
            auto *editor = qobject_cast<CGlyphDialog *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            unnamed = UnnamedIn(editor);
            editor->done(QDialog::Rejected);
        });
        QTest::mouseClick(t.view->Button(IDC_GLYPH_EDIT), Qt::LeftButton);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }

    // Each row holds a factory, not a dialog: the rows are all built before the first one is
    // tested, and each dialog is then created only for its own run.
    void everyDialogIsNamed_data()
    {
        QTest::addColumn<std::function<std::unique_ptr<QDialog>()>>("make");
        using Make = std::function<std::unique_ptr<QDialog>()>;
        const std::vector<FamilyPrinter> printers = {
            {"ORBEL VX520", "ZENKOR ORBEL", "VX520", "VX520.zvd", true},
            {"ORBEL VX500", "ZENKOR ORBEL", "VX500", "VX500.zvd", true}};
        QTest::newRow("about") << Make([] { return std::make_unique<CAboutDlg>(); });
        QTest::newRow("glyph end") << Make([] { return std::make_unique<CGlyphEndDialog>(); });
        QTest::newRow("reading") << Make([] { return std::make_unique<CInputHiraDialog>(); });
        // The list is captured by value because the factory runs after this function has returned.
        QTest::newRow("printer choice")
            << Make([printers] { return std::make_unique<CPrinterChoiceDlg>(printers, "ORBEL VX500"); });
        QTest::newRow("several printers")
            << Make([printers] { return std::make_unique<CSeveralPrintersDlg>(printers); });
        QTest::newRow("several results") << Make([] {
            return std::make_unique<CSeveralResultDlg>(std::vector<QString>{QStringLiteral("ORBEL VX520")});
        });
        QTest::newRow("overwrite") << Make([] { return std::make_unique<COverwriteDlg>(); });
        QTest::newRow("overwrite, skip only") << Make([] { return std::make_unique<COverwriteDlg1>(); });
        QTest::newRow("progress") << Make([] { return std::make_unique<CComMsg>(); });
        QTest::newRow("character") << Make([] {
            return std::make_unique<CCharacterDialog>(
                std::vector<FontFamily>{{"IPAGothic", "IPAゴシック"}}, CharacterRequest{},
                [](const CharacterRequest &) { return std::optional<std::string>(); });
        });
        QTest::newRow("list import") << Make([] {
            // Static, so the folder and its file outlast the factory call: the dialog keeps a
            // callback that reads the same file again in another encoding.
            static QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("u.csv"));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("1,東京都\r\n");
            // Closing writes out the buffered text before PrepareListImport opens the file by
            // name.
            file.close();
            const std::string name = QFile::encodeName(path).toStdString();
            return std::make_unique<CListImportDialog>(
                DATAKIND_ADDRESS, PrepareListImport(DATAKIND_ADDRESS, name), [name](ListEncoding encoding) {
                    return PrepareListImport(DATAKIND_ADDRESS, name, encoding);
                });
        });
        QTest::newRow("restore") << Make([] {
            static QTemporaryDir dir;
            const CSnapshotStore store(QFile::encodeName(dir.path()).toStdString(), "ORBEL VX520");
            return std::make_unique<CRestoreDlg>(store, "ORBEL VX520");
        });
    }

    void everyDialogIsNamed()
    {
        QFETCH(std::function<std::unique_ptr<QDialog>()>, make);
        // The pointer owns the dialog until the end of the test. UnnamedInDialog closes it but
        // does not delete it, so a dialog listed here must not delete itself on closing.
        const std::unique_ptr<QDialog> dialog = make();
        const QStringList unnamed = UnnamedInDialog(*dialog);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    }
};

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestAccessibleNames)
#include "TestAccessibleNames.moc"
