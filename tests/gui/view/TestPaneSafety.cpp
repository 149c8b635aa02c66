// What a pane shows after a failed or interrupted operation, driven the way a user works the main
// window: clicks on the list rows and the form's buttons, keys into the focused window, menus opened
// with the mouse. File dialogs are answered by the test, questions by the scripted prompter. A failed
// open or printer read leaves the pane what it really is; a printer batch that stops part-way is read
// back; a cut never removes slots from contents that replaced the cut ones.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <utility>

#include "PaneTestEnv.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "link/DocumentSave.h"
#include "link/LinkErrorText.h"
#include "model/FileErrors.h"

using namespace nubo;
using namespace nubo::test;

namespace {

using Side = CNUBOView::Side;

const std::string kX = "\x82\x77"; // Ｘ

QString Q(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QByteArray Contents(const std::string &path)
{
    QFile file(Q(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Address entries of these names in slots 1, 2, …
void PutAddresses(MEMORYIMAGE &image, const std::vector<std::string> &names)
{
    for (size_t i = 0; i < names.size(); ++i)
        PutAddress(image, static_cast<int>(i), names[i]);
}

void WriteDocument(const std::string &path, const std::vector<std::string> &names)
{
    MEMORYIMAGE image;
    PutAddresses(image, names);
    QCOMPARE(SaveImageFile(image, path), 0);
}

void SeedPrinter(PaneTestEnv &t, const std::vector<std::string> &names)
{
    MEMORYIMAGE image;
    PutAddresses(image, names);
    t.SeedPrinter(image);
}

// A prompter that also takes a step when it shows a given message: a printer fault that has passed by
// the time the user reads its message.
class StepPrompter : public ScriptedPrompter {
public:
    std::string when;
    std::function<void()> step;
    int Ask(const std::string &text, PromptButtons buttons, PromptIcon icon) override
    {
        if (step && text == when)
            std::exchange(step, nullptr)();
        return ScriptedPrompter::Ask(text, buttons, icon);
    }
};

// The user's hands on the started program. The file dialogs take the paths of `files` in turn.
class Hands {
public:
    explicit Hands(PaneTestEnv &env) : t(env) {}

    // Starts the program, takes its window and shows the address data.
    bool Start()
    {
        if (!t.Start() || !Show())
            return false;
        const FileChooser chooser = [this](const FileDialogRequest &) -> std::optional<QString> {
            if (files.isEmpty())
                return std::nullopt;
            return files.takeFirst();
        };
        t.Files().SetFileChooser(chooser);
        t.commands->Lists().SetFileChooser(chooser);
        Click(IDC_KIND_ADDRESS);
        return true;
    }

    // The main window in front with the keyboard. There is no window manager: when a dialog or the
    // progress window has closed, the main window is given the keyboard back here, as a desktop would.
    bool Show()
    {
        CMainFrame *frame = t.app->MainFrame();
        if (frame->isActiveWindow())
            return true;
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame);
    }
    void Click(int id)
    {
        QVERIFY(Show());
        QTest::mouseClick(t.view->Button(id), Qt::LeftButton);
    }
    void ClickRow(Side side, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(Show());
        CNUBOListBox *list = t.view->List(side);
        QListWidgetItem *item = list->item(row);
        QVERIFY(item);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
    }
    // A click on the first row, Shift and a click on the last.
    void SelectRows(Side side, int first, int last)
    {
        ClickRow(side, first);
        ClickRow(side, last, Qt::ShiftModifier);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(Show());
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key, modifiers);
    }
    // Opens the menu bar's menu with the mouse and clicks through its items, submenus included.
    void Menu(const QStringList &path)
    {
        QVERIFY(Show());
        QMenuBar *bar = t.app->MainFrame()->menuBar();
        QAction *top = FindAction(bar->actions(), path.front());
        QVERIFY(top);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        for (qsizetype i = 1; i < path.size(); ++i) {
            QMenu *menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
            QAction *item = FindAction(menu->actions(), path[i]);
            QVERIFY(item);
            if (item->menu()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                QTRY_VERIFY(QApplication::activePopupWidget() == item->menu());
            } else {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            }
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // What a pane shows: its rows, its address, its marks and whether it counts as the printer.
    QStringList Shown(Side side) const
    {
        QStringList shown;
        CNUBOListBox *list = t.view->List(side);
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        const MEMORYIMAGE &image = *t.view->Image(side);
        shown << QStringLiteral("address %1").arg(t.view->AddressBox(side)->text())
              << QStringLiteral("modified %1 untitled %2").arg(image.bModified).arg(image.bUntitled)
              << QStringLiteral("printer %1").arg(side == CNUBOView::Right && t.view->RightIsPrinter());
        return shown;
    }

    QStringList files;

private:
    static QAction *FindAction(const QList<QAction *> &actions, const QString &text)
    {
        for (QAction *action : actions)
            if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
                return action;
        return nullptr;
    }

    PaneTestEnv &t;
};

const QStringList kOpenPcMenu = {QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("開く(&O)"),
                                 QStringLiteral("PCﾃﾞｰﾀﾌｧｲﾙ(&P)...")};
const QStringList kReadAddressesMenu = {QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("あて名ﾃﾞｰﾀ読み込み...")};

} // namespace

class TestPaneSafety : public QObject {
    Q_OBJECT
private slots:
    void failedOpenKeepsWhatThePaneShowed_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("menu"); // 開く → PCﾃﾞｰﾀﾌｧｲﾙ instead of the pane's own button
        QTest::addColumn<bool>("printer"); // the pane shows the printer, not a file
        QTest::addRow("ﾌｧｲﾙ左") << int(CNUBOView::Left) << false << false;
        QTest::addRow("ﾌｧｲﾙ右") << int(CNUBOView::Right) << false << false;
        QTest::addRow("menu, left") << int(CNUBOView::Left) << true << false;
        QTest::addRow("menu, printer pane") << int(CNUBOView::Right) << true << true;
    }
    void failedOpenKeepsWhatThePaneShowed()
    {
        QFETCH(int, side);
        QFETCH(bool, menu);
        QFETCH(bool, printer);
        const Side pane = Side(side);
        PaneTestEnv t;
        SeedPrinter(t, {kA, kB});
        const std::string shown = t.DataFile(QStringLiteral("a.zvd"));
        const std::string damaged = t.DataFile(QStringLiteral("damaged.zvd"));
        WriteDocument(shown, {kA, kB, kC});
        {
            QFile file(Q(damaged));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a document of this program");
        }
        Hands hands(t);
        QVERIFY(hands.Start());
        const auto open = [&](const std::string &path) {
            hands.files = {Q(path)};
            if (menu)
                hands.Menu(kOpenPcMenu);
            else
                hands.Click(pane == CNUBOView::Left ? IDC_OPEN_LEFT : IDC_OPEN_RIGHT);
        };
        if (printer) {
            hands.Click(IDC_READ_PRINTER);
        } else {
            if (menu)
                hands.ClickRow(pane, 0);
            open(shown);
            // An edit not saved yet: slot 2 deleted.
            hands.ClickRow(pane, 1);
            t.prompter.Script({IDYES});
            hands.Key(Qt::Key_Delete);
            QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4205)}));
        }
        const QStringList before = hands.Shown(pane);
        QVERIFY(before.front().startsWith(QStringLiteral("*01")));
        const QByteArray bytes = Contents(shown);

        t.prompter.Clear();
        t.prompter.Script({IDNO}); // the changes are not saved first
        open(damaged);
        const std::string message = ReportFileError(FILE_BAD_MAGIC, false, "damaged.zvd");
        if (printer)
            QCOMPARE(t.prompter.Texts(), std::vector<std::string>({message}));
        else
            QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4301), message}));
        QCOMPARE(hands.Shown(pane), before);
        QCOMPARE(Contents(shown), bytes);
        if (printer)
            return;

        // Saving now stores what the pane shows, the unsaved edit included.
        t.prompter.Clear();
        hands.Key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(t.prompter.Texts().empty());
        MEMORYIMAGE saved;
        QCOMPARE(LoadImageFile(saved, shown), 0);
        QCOMPARE(PresentSlots(saved, DATAKIND_ADDRESS), std::vector<int>({0, 2}));
    }

    void failedReadLeavesAFilePaneShowingTheFile_data()
    {
        QTest::addColumn<QByteArray>("fault");
        // The printer holds one entry: the directory takes exchanges 1 and 2, the entry exchange 3.
        QTest::addRow("directory") << QByteArray("[Fault]\nExchange=1\nBadMarker=1\n");
        QTest::addRow("entry") << QByteArray("[Fault]\nExchange=3\nShortAnswer=3\n");
    }
    void failedReadLeavesAFilePaneShowingTheFile()
    {
        QFETCH(QByteArray, fault);
        PaneTestEnv t;
        SeedPrinter(t, {kX});
        const std::string file = t.DataFile(QStringLiteral("b.zvd"));
        WriteDocument(file, {kB});
        Hands hands(t);
        QVERIFY(hands.Start());
        hands.files = {Q(file)};
        hands.Click(IDC_OPEN_RIGHT);
        const QStringList before = hands.Shown(CNUBOView::Right);

        t.PrinterIni(fault);
        hands.Click(IDC_READ_PRINTER);
        QCOMPARE(t.prompter.Texts().size(), size_t(1)); // the fault's message
        QCOMPARE(hands.Shown(CNUBOView::Right), before);

        // The fault has passed. Deleting slot 1 of the pane deletes the file's entry, not the printer's.
        t.PrinterIni({});
        t.prompter.Clear();
        hands.ClickRow(CNUBOView::Right, 0);
        t.prompter.Script({IDYES});
        hands.Key(Qt::Key_Delete);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4205)}));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0}));
        QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());
    }

    void failedRefreshShowsOnlyWhatWasRead()
    {
        PaneTestEnv t;
        SeedPrinter(t, {kA, kB});
        Hands hands(t);
        QVERIFY(hands.Start());
        hands.Click(IDC_READ_PRINTER);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));

        // The printer's memory changes behind the pane; the refresh fails at its second entry
        // (directory: exchanges 1 to 3; entries: 4 and 5).
        SeedPrinter(t, {kC, kX});
        t.PrinterIni("[Fault]\nExchange=5\nShortAnswer=3\n");
        hands.ClickRow(CNUBOView::Right, 0);
        hands.Key(Qt::Key_F5);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LinkErrorText(LINK_FAILED)}));
        QVERIFY(t.view->RightIsPrinter());
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0}));
        QVERIFY(NameOf(t.Right(), 0).find(kC) != std::string::npos);

        // Slot 2 was not read: the pane does not show it, and Delete does not reach it.
        t.PrinterIni({});
        t.prompter.Clear();
        hands.ClickRow(CNUBOView::Right, 1);
        t.prompter.Script({IDYES});
        hands.Key(Qt::Key_Delete);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4206)}));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
    }

    void moveInThePrinterPaneThatStopsIsReadBack()
    {
        PaneTestEnv t;
        SeedPrinter(t, {kA, kB});
        // Room for a third entry, not a fourth.
        const int length = GetEntry(*t.Printer(), DATAKIND_ADDRESS, 0)->nLength;
        t.PrinterIni("[Printer]\nMemorySize=" + QByteArray::number(length * 3 + length / 2) + "\n");
        Hands hands(t);
        QVERIFY(hands.Start());
        hands.Click(IDC_READ_PRINTER);
        hands.SelectRows(CNUBOView::Right, 0, 1);
        hands.Key(Qt::Key_X, Qt::ControlModifier);
        hands.ClickRow(CNUBOView::Right, 10);
        t.prompter.Script({IDYES});
        hands.Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({FormatString(220, {LoadString(4209), "１１"}),
                                                               LinkErrorText(LINK_MEMORY_FULL)}));
        // Slot 11 was written before the printer ran full: the pane shows it; nothing was removed.
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 10}));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 10}));
        QVERIFY(t.view->List(CNUBOView::Right)->item(10)->text().startsWith(QStringLiteral("*11")));
    }

    void transferThatStopsWithALinkFailureIsReadBack()
    {
        StepPrompter prompter; // outlives the program, which may still ask while it closes
        PaneTestEnv t;
        SetPrompter(&prompter);
        const std::string file = t.DataFile(QStringLiteral("a.zvd"));
        WriteDocument(file, {kA, kB, kC});
        Hands hands(t);
        QVERIFY(hands.Start());
        hands.files = {Q(file)};
        hands.Click(IDC_OPEN_LEFT);
        hands.Click(IDC_READ_PRINTER); // empty
        // The answer to the second write is cut short (exchanges: the directory read before the batch,
        // find 1, write 1, find 2, write 2); the fault has passed when its message is read.
        t.PrinterIni("[Fault]\nExchange=5\nShortAnswer=3\n");
        prompter.when = LinkErrorText(LINK_FAILED);
        prompter.step = [&t] { t.PrinterIni({}); };
        hands.SelectRows(CNUBOView::Left, 0, 2);
        prompter.Clear();
        prompter.Script({IDYES});
        hands.Click(IDC_TRANSFER);
        QCOMPARE(prompter.Texts(), std::vector<std::string>({LoadString(4203), LinkErrorText(LINK_FAILED)}));
        const std::vector<int> written = PresentSlots(*t.Printer(), DATAKIND_ADDRESS);
        QVERIFY(!written.empty());
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), written);
    }

    void cutEndsWhenItsPaneIsReplaced_data()
    {
        QTest::addColumn<int>("how");
        QTest::addRow("new, then the same entries again") << 0;
        QTest::addRow("the same file opened again") << 1;
        QTest::addRow("printer refreshed") << 2;
        QTest::addRow("the same list imported again") << 3;
        QTest::addRow("a cut slot overwritten") << 4;
    }
    void cutEndsWhenItsPaneIsReplaced()
    {
        enum { New, Reopen, Refresh, Import, Overwrite };
        QFETCH(int, how);
        PaneTestEnv t;
        SeedPrinter(t, {kA, kA, kA});
        const std::string left = t.DataFile(QStringLiteral("a.zvd"));
        const std::string right = t.DataFile(QStringLiteral("b.zvd"));
        WriteDocument(left, {kA, kB, kC});
        WriteDocument(right, {kX, kX, kX});
        const QString list = t.env.Path(QStringLiteral("list.csv"));
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(",,,,,\x82\x60,\r\n,,,,,\x82\x61,\r\n,,,,,\x82\x62,\r\n");
        }
        Hands hands(t);
        QVERIFY(hands.Start());

        // The entries to cut.
        const Side source = how == Refresh ? CNUBOView::Right : CNUBOView::Left;
        const Side target = source == CNUBOView::Left ? CNUBOView::Right : CNUBOView::Left;
        const auto transferFromRight = [&] {
            hands.SelectRows(CNUBOView::Right, 0, 2);
            t.prompter.Script({IDYES});
            hands.Click(IDC_TRANSFER);
        };
        if (how == New) {
            hands.files = {Q(right)};
            hands.Click(IDC_OPEN_RIGHT);
            transferFromRight(); // into the untitled left pane
        } else if (how == Refresh) {
            hands.Click(IDC_READ_PRINTER);
        } else if (how == Import) {
            hands.files = {list};
            hands.ClickRow(CNUBOView::Left, 0);
            hands.Menu(kReadAddressesMenu);
        } else {
            hands.files = {Q(left)};
            hands.Click(IDC_OPEN_LEFT);
        }
        QCOMPARE(PresentSlots(*t.view->Image(source), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2}));
        hands.SelectRows(source, 0, 2);
        hands.Key(Qt::Key_X, Qt::ControlModifier);

        // The pane is replaced, and slots 1 to 3 hold entries again.
        t.prompter.Clear();
        switch (how) {
        case New:
            hands.ClickRow(CNUBOView::Left, 5);
            t.prompter.Script({IDNO}); // do not save the left pane
            hands.Key(Qt::Key_N, Qt::ControlModifier);
            transferFromRight();
            break;
        case Reopen:
            hands.files = {Q(left)};
            hands.Click(IDC_OPEN_LEFT);
            break;
        case Refresh:
            hands.ClickRow(CNUBOView::Right, 5);
            hands.Key(Qt::Key_F5);
            break;
        case Import:
            hands.files = {list};
            hands.Menu(kReadAddressesMenu);
            break;
        case Overwrite:
            hands.files = {Q(right)};
            hands.Click(IDC_OPEN_RIGHT);
            hands.ClickRow(CNUBOView::Right, 1);
            t.prompter.Script({IDYES, IDYES}); // transfer, and overwrite slot 2
            hands.Click(IDC_TRANSFER);
            break;
        }
        const std::vector<int> present = PresentSlots(*t.view->Image(source), DATAKIND_ADDRESS);
        QCOMPARE(present, std::vector<int>({0, 1, 2}));

        // The paste is a copy: the question says so, and the source keeps its slots.
        t.prompter.Clear();
        hands.ClickRow(target, 10);
        t.prompter.Script({IDYES});
        hands.Key(Qt::Key_V, Qt::ControlModifier);
        const std::string sideText = LoadString(target == CNUBOView::Left ? 4207 : 4208);
        QCOMPARE(t.prompter.Texts().front(), FormatString(218, {sideText, "１１"}));
        QCOMPARE(PresentSlots(*t.view->Image(source), DATAKIND_ADDRESS), present);
        if (source == CNUBOView::Right)
            QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), present);
    }
};

QTEST_MAIN(TestPaneSafety)
#include "TestPaneSafety.moc"
