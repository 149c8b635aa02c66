// Undo and redo through the main window: every command that changes a file pane leaves exactly one
// step that undo and redo replay, and the printer pane has none, with the reason in the status prompt.

#include <QMenu>
#include <QMenuBar>

#include <functional>

#include "PaneTestEnv.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "view/CGlyphBridge.h"
#include "view/CPaneChange.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Every slot of the address table as bytes, presence and group included.
std::vector<std::string> Addresses(const MEMORYIMAGE &image)
{
    std::vector<std::string> out;
    for (const MEMORYENTRY &e : Table(image, DATAKIND_ADDRESS)) {
        const PayloadView p = e.Payload();
        // The payload is copied by its iterators, not as a C string, so bytes behind a zero byte
        // count in the comparison too.
        out.push_back(std::to_string(e.bPresent) + "/" + std::to_string(e.wGroup) + "/" +
                      std::string(p.begin(), p.end()));
    }
    return out;
}

// A list file of one address, in the test's folder.
QString OneAddressList(PaneTestEnv &t)
{
    const QString csv = t.env.Path(QStringLiteral("list.csv"));
    // The file closes when this object goes out of scope on return, so the line is written out
    // before the caller imports it.
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write("100-0001,a\r\n") < 0)
        qFatal("the list file cannot be written");
    return csv;
}

// The first line of a string resource, which is the part the commands carry as their status tip;
// text behind a line break is cut off.
QString Prompt(int id)
{
    return QString::fromStdString(LoadString(id)).section(QLatin1Char('\n'), 0, 0);
}

} // namespace

// Each test starts its own PaneTestEnv and puts its entries straight into the images with
// PutAddress, which by itself makes no undo step. Steps come from the commands under test, or from
// a CPaneChange that is alive around the edit.
class TestUndoCommands : public QObject {
    Q_OBJECT
private slots:
    void eachChangeOfAFilePaneIsOneStep_data()
    {
        // The number is an index into the changes array of the test, so the rows here and the
        // lambdas there must keep the same order.
        QTest::addColumn<int>("change");
        QTest::addRow("transfer from the right") << 0;
        QTest::addRow("transfer all from the right") << 1;
        QTest::addRow("paste") << 2;
        QTest::addRow("move within the pane") << 3;
        QTest::addRow("delete") << 4;
        QTest::addRow("list import") << 5;
    }

    // Compares the left address table as bytes before the change, after it, after undo and after
    // redo. The modified flag has to follow: set by the change, cleared by undo, set again by
    // redo.
    void eachChangeOfAFilePaneIsOneStep()
    {
        QFETCH(int, change);
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA, 2, "\x82\x66"); // in a group: undo brings the group back too
        PutAddress(t.Left(), 1, kB);
        // Slot 1 now holds different addresses on the two sides, while slot 3 gets one on the
        // right alone, so the transfers have something to overwrite and something to add.
        PutAddress(t.Right(), 1, kC);
        PutAddress(t.Right(), 3, kC);
        t.view->RefreshActivePane(true);
        const std::vector<std::string> before = Addresses(t.Left());
        const QString csv = OneAddressList(t);

        // Just the lambda picked by the data row runs. Answers are scripted ahead of the command
        // because it asks its question while it runs.
        const std::function<void()> changes[] = {
            [&]() {
                t.Select(CNUBOView::Right, {3});
                t.prompter.Script({IDYES});
                t.Panes().Transfer();
            },
            [&]() {
                t.Select(CNUBOView::Right, {});
                // Stands in for the question about many entries and agrees to overwrite, so the kC
                // in slot 1 can replace kB.
                t.Panes().SetManyAsker([](const std::string &, bool) { return int(OVERWRITE_ALL); });
                t.prompter.Script({IDYES});
                t.Panes().TransferAll();
            },
            [&]() {
                t.Select(CNUBOView::Right, {3});
                t.Panes().CopySelection();
                t.Caret(CNUBOView::Left, 5);
                t.prompter.Script({IDYES});
                t.Panes().PasteClipboard();
            },
            [&]() {
                t.Select(CNUBOView::Left, {0, 1});
                // Cut and paste are two commands but have to count as one step: the single undo
                // below must bring both entries back to slots 0 and 1.
                t.Panes().CutSelection();
                t.Caret(CNUBOView::Left, 7);
                t.prompter.Script({IDYES});
                t.Panes().PasteClipboard();
            },
            [&]() {
                t.Select(CNUBOView::Left, {0});
                t.prompter.Script({IDYES});
                t.Panes().DeleteSelection();
            },
            [&]() {
                // ImportList is not told a side, so the left pane is made the active one first.
                t.view->ActivateSide(CNUBOView::Left);
                t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
            },
        };
        changes[change]();
        const std::vector<std::string> after = Addresses(t.Left());
        // Without a real change the comparison after undo would hold trivially and prove nothing.
        QVERIFY(after != before);
        QVERIFY(t.Left().bModified);

        // Undo belongs to the active pane, and some of the changes begin with a selection on the
        // right.
        t.view->ActivateSide(CNUBOView::Left);
        QVERIFY(t.view->IsCommandEnabled(ID_EDIT_UNDO));
        t.view->RunCommand(ID_EDIT_UNDO);
        QCOMPARE(Addresses(t.Left()), before);
        QVERIFY(!t.Left().bModified);
        QVERIFY(!t.view->IsCommandEnabled(ID_EDIT_UNDO)); // one step, no more
        t.view->RunCommand(ID_EDIT_REDO);
        QCOMPARE(Addresses(t.Left()), after);
        QVERIFY(t.Left().bModified);
    }

    void aCommandThatChangesNothingLeavesThePaneUnmodified_data()
    {
        // Indexes into the changes array of the test below; case 3 also gets an exception there,
        // so a new row must not shift it.
        QTest::addColumn<int>("change");
        QTest::addRow("transfer with every overwrite declined") << 0;
        QTest::addRow("transfer all of the same entries") << 1;
        QTest::addRow("paste onto the copied lines") << 2;
        QTest::addRow("list import of what the pane holds") << 3;
    }

    // Runs commands whose result equals what the left pane already holds and expects the modified
    // flag to stay clear, even where the user agrees to overwrite.
    void aCommandThatChangesNothingLeavesThePaneUnmodified()
    {
        QFETCH(int, change);
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        PutAddress(t.Left(), 1, kB);
        // Case 0 needs entries that differ, so that there is an overwrite to decline; the other
        // cases need the same entries on both sides, so that overwriting writes equal content.
        PutAddress(t.Right(), 0, change == 0 ? kC : kA);
        PutAddress(t.Right(), 1, change == 0 ? kC : kB);
        t.view->RefreshActivePane(true);
        const QString csv = OneAddressList(t);
        t.Panes().SetManyAsker([change](const std::string &, bool) {
            return int(change == 0 ? OVERWRITE_SKIP : OVERWRITE_ALL);
        });
        const std::function<void()> changes[] = {
            [&]() {
                t.Select(CNUBOView::Right, {0, 1});
                t.prompter.Script({IDYES});
                t.Panes().Transfer();
            },
            [&]() {
                t.Select(CNUBOView::Right, {});
                t.prompter.Script({IDYES});
                t.Panes().TransferAll();
            },
            [&]() {
                t.Select(CNUBOView::Left, {0, 1});
                t.Panes().CopySelection();
                // The caret goes back to the first copied row, so the two records land on the
                // slots they came from.
                t.Caret(CNUBOView::Left, 0);
                t.prompter.Script({IDYES});
                t.Panes().PasteClipboard();
            },
            [&]() {
                t.view->ActivateSide(CNUBOView::Left);
                t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
                // The first import does change the pane. The flag is then cleared by hand, so that
                // the second import of the same file is the one being judged.
                QVERIFY(t.Left().bModified);
                t.Left().bModified = 0; // saved
                t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
            },
        };
        const std::vector<std::string> before = Addresses(t.Left());
        changes[change]();
        // In case 3 the table was recorded ahead of the first import, which changes it, so only
        // the flag can be checked.
        if (change != 3)
            QCOMPARE(Addresses(t.Left()), before);
        QVERIFY(!t.Left().bModified);
    }

    // Undo and redo of a change to another kind than the one shown bring that kind into view first.
    void undoShowsTheKindItChanges()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        t.view->RefreshActivePane(true);
        const std::vector<std::string> before = Addresses(t.Left());
        const QString csv = OneAddressList(t);
        t.view->ActivateSide(CNUBOView::Left);
        t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
        const std::vector<std::string> after = Addresses(t.Left());
        QVERIFY(after != before);

        t.view->SelectKind(DATAKIND_FILE);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->RunCommand(ID_EDIT_UNDO);
        QCOMPARE(t.view->CurrentKind(), int(DATAKIND_ADDRESS));
        QCOMPARE(t.view->ActiveSide(), CNUBOView::Left);
        QCOMPARE(Addresses(t.Left()), before);
        // Undo has switched the view to addresses, so another kind is shown again to make redo do
        // the switch as well.
        t.view->SelectKind(DATAKIND_GLYPH);
        t.view->ActivateSide(CNUBOView::Left);
        t.view->RunCommand(ID_EDIT_REDO);
        QCOMPARE(t.view->CurrentKind(), int(DATAKIND_ADDRESS));
        QCOMPARE(Addresses(t.Left()), after);
    }

    // Here the saved state is the one after the change, so the flag runs the other way round than
    // for an unsaved change: undo sets it and redo clears it.
    void glyphSavedFromTheEditorIsOneStepThatLeavesTheSavedState()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_GLYPH);
        t.view->ActivateSide(CNUBOView::Left);
        // The caret row decides the slot that receives the glyph, which is why slot 4 is checked
        // below.
        t.view->List(CNUBOView::Left)->SetCaretIndex(4);
        std::optional<QString> name; // the untitled pane's first save asks for a name: cancelled
        // The chooser holds name by reference, so assigning it later turns the cancelled dialog
        // into one that returns a path.
        t.Files().SetFileChooser([&name](const FileDialogRequest &) { return name; });
        MEMORYENTRY edited;
        std::array<CGlyph, kGlyphSizeCount> glyphs;
        // The entry is built from one bitmap per glyph size, so each is given its size and blanked
        // first.
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            glyphs[static_cast<size_t>(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
            glyphs[static_cast<size_t>(i)].Clear();
        }
        QVERIFY(BuildGlyphEntry(edited, glyphs, "\x82\xa0"));
        // A store whose save was cancelled is taken back: no step.
        t.commands->Glyphs().SaveGlyphFromEditor(edited);
        QVERIFY(!IsPresent(t.Left(), DATAKIND_GLYPH, 4));
        // Named, it is stored and saved.
        name = QString::fromStdString(t.DataFile(QStringLiteral("glyphs.zvd")));
        QCOMPARE(t.commands->Glyphs().SaveGlyphFromEditor(edited), 0u);

        t.view->ActivateSide(CNUBOView::Left);
        t.view->RunCommand(ID_EDIT_UNDO);
        QVERIFY(!IsPresent(t.Left(), DATAKIND_GLYPH, 4));
        QVERIFY(t.Left().bModified); // the file holds the glyph
        // A step left over from the cancelled save would keep undo enabled here.
        QVERIFY(!t.view->IsCommandEnabled(ID_EDIT_UNDO));
        t.view->RunCommand(ID_EDIT_REDO);
        QVERIFY(IsPresent(t.Left(), DATAKIND_GLYPH, 4));
        QVERIFY(!t.Left().bModified);
    }

    // The history keeps the last 100 steps; the change that makes it drop the oldest says so in the
    // status bar.
    void droppedStepsAreToldInTheStatusBar()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        const QString dropped = QString::fromStdString(LoadString(5500));
        // Fills the history exactly to its depth. Alternating kA and kB makes each round differ
        // from the one before; the last, i = 99, writes kB, so the kC below is a change again.
        for (int i = 0; i < int(CImageHistory::kDefaultDepth); ++i) {
            // The step is recorded through the lifetime of this object: it must exist before the
            // edit, and the end of the loop body closes the step.
            const CPaneChange change(*t.view, CNUBOView::Left);
            PutAddress(t.Left(), 0, i % 2 == 0 ? kA : kB);
        }
        // Reaching the bound drops nothing yet; the message must wait for step 101.
        QVERIFY(frame->MessageText() != dropped);
        {
            const CPaneChange change(*t.view, CNUBOView::Left);
            PutAddress(t.Left(), 0, kC);
        }
        QCOMPARE(frame->MessageText(), dropped);
        // 101 changes less the dropped one leave 100.
        QCOMPARE(t.view->History(CNUBOView::Left).UndoCount(), CImageHistory::kDefaultDepth);
    }

    // Makes one step in the file pane, switches to the printer pane and back, and checks the state
    // and status tip of the menu actions at each stop.
    void printerPaneHasNoUndoAndSaysWhy()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        CMainFrame *frame = t.app->MainFrame();
        CCommandTable &commands = frame->Commands();
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        // The actions do not follow the pane by themselves in this test, so UpdateAll comes before
        // each look at them.
        commands.UpdateAll();
        QVERIFY(commands.Action(ID_EDIT_UNDO)->isEnabled());
        QCOMPARE(commands.Action(ID_EDIT_UNDO)->statusTip(), Prompt(4801));

        t.ReadPrinter(DATAKIND_ADDRESS);
        commands.UpdateAll();
        QVERIFY(!commands.Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!commands.Action(ID_EDIT_REDO)->isEnabled());
        QCOMPARE(commands.Action(ID_EDIT_UNDO)->statusTip(), Prompt(4803));
        QCOMPARE(commands.Action(ID_EDIT_REDO)->statusTip(), Prompt(4804));
        // The reason shows in the status bar when the pointer rests on the disabled item.
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Index 1 is the second menu of the menu bar, the one that holds the undo item; reordering
        // the menus breaks this line.
        QMenu *edit = frame->menuBar()->actions().at(1)->menu();
        edit->popup(frame->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QTest::mouseMove(edit, edit->actionGeometry(commands.Action(ID_EDIT_UNDO)).center());
        // The message may arrive only after further events are handled, so the check is retried
        // until it matches or times out.
        QTRY_COMPARE(frame->MessageText(), Prompt(4803));
        edit->close();

        // Back on the file pane the step is still there.
        t.view->ActivateSide(CNUBOView::Left);
        commands.UpdateAll();
        QVERIFY(commands.Action(ID_EDIT_UNDO)->isEnabled());
        QCOMPARE(commands.Action(ID_EDIT_UNDO)->statusTip(), Prompt(4801));
        // Runs undo through the command table, the way the menu does, and the deleted address
        // returns to slot 0.
        QVERIFY(commands.Execute(ID_EDIT_UNDO));
        QVERIFY(IsPresent(t.Left(), DATAKIND_ADDRESS, 0));
    }
};

QTEST_MAIN(TestUndoCommands)
#include "TestUndoCommands.moc"
