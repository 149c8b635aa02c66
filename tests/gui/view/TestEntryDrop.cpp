// Entries dragged between and within the lists: which drops are possible, and that a drop runs the
// paste with its question at the line it landed on, moves within a list, leaves the clipboard's copy
// or cut alone and refuses a damaged block whole.

#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>

#include "PaneTestEnv.h"
#include "app/CMainFrame.h"
#include "app/StringTable.h"
#include "controls/CNUBOEdit.h"
#include "view/CEntryDragHandler.h"

using namespace nubo;
using namespace nubo::test;

namespace {

using Action = CEntryDragHandler::Action;
constexpr auto L = CNUBOView::Left;
constexpr auto R = CNUBOView::Right;

std::unique_ptr<QMimeData> BlockData(int kind, const Bytes &block)
{
    return std::unique_ptr<QMimeData>(NewPaneClipData(kind, block));
}

// What a drag over a line of a list (row -1: over the pane's address box) and a drop there did.
struct DropResult {
    bool movable = false;
    QString status;
    bool dropped = false;
};

DropResult DropAt(PaneTestEnv &t, CNUBOView::Side side, int row, const QMimeData &data,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *form = t.view->Form();
    QPoint at = t.view->AddressBox(side)->geometry().center();
    if (row >= 0) {
        CNUBOListBox *list = t.view->List(side);
        list->scrollToItem(list->item(row));
        at = list->viewport()->mapTo(form, list->visualItemRect(list->item(row)).center());
    }
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    DropResult result;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(form, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    move.ignore();
    QApplication::sendEvent(form, &move);
    result.movable = move.isAccepted();
    result.status = t.app->MainFrame()->MessageText();
    // Sent even where the move was refused: a drop that arrives anyway must not act.
    QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
    drop.ignore();
    QApplication::sendEvent(form, &drop);
    result.dropped = drop.isAccepted();
    return result;
}

CEntryDragHandler &Handler(PaneTestEnv &t)
{
    return *t.commands->findChild<CEntryDragHandler *>();
}

// This program's own drag of the selected lines of side, dropped on a line; the paste runs once the
// drag is over.
DropResult DragOwn(PaneTestEnv &t, CNUBOView::Side from, std::initializer_list<int> rows, CNUBOView::Side to,
                   int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    t.Select(from, rows);
    const std::unique_ptr<QMimeData> data = Handler(t).BeginDrag(from);
    if (!data)
        return {};
    const DropResult result = DropAt(t, to, row, *data, modifiers);
    Handler(t).EndDrag();
    QCoreApplication::processEvents();
    return result;
}

std::string Paste(int id, int side, const char *number)
{
    return FormatString(id, {LoadString(side), number});
}

// Left pane with addresses Ａ, Ｂ, Ｃ in slots 1–3, addresses shown.
bool StartWithThree(PaneTestEnv &t)
{
    if (!t.Start())
        return false;
    t.view->SelectKind(DATAKIND_ADDRESS);
    PutAddress(t.Left(), 0, kA);
    PutAddress(t.Left(), 1, kB);
    PutAddress(t.Left(), 2, kC);
    t.view->FillLeftList(0);
    return true;
}

} // namespace

class TestEntryDrop : public QObject {
    Q_OBJECT
private slots:
    void decision_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("side"); // -1: not over a list
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("origin"); // -1: from elsewhere; else its side, first row 3
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("message");
        const QString addresses = PaneClipMimeType(DATAKIND_ADDRESS);
        const int copy = int(Action::Copy), move = int(Action::Move), refuse = int(Action::Refuse);
        QTest::addRow("to the other list")
            << addresses << int(R) << 9 << true << int(L) << false << copy << 0;
        QTest::addRow("within the list") << addresses << int(L) << 9 << true << int(L) << false << move << 0;
        QTest::addRow("within, ctrl") << addresses << int(L) << 9 << true << int(L) << true << copy << 0;
        QTest::addRow("onto its own first line")
            << addresses << int(L) << 3 << true << int(L) << false << refuse << 0;
        QTest::addRow("from elsewhere, same side")
            << addresses << int(L) << 3 << true << -1 << false << copy << 0;
        QTest::addRow("another kind")
            << PaneClipMimeType(DATAKIND_FILE) << int(R) << 0 << true << int(L) << false << refuse << 4822;
        QTest::addRow("pane without data")
            << addresses << int(R) << 0 << false << int(L) << false << refuse << 4823;
        QTest::addRow("below the last line")
            << addresses << int(R) << -1 << true << int(L) << false << refuse << 0;
        QTest::addRow("not over a list") << addresses << -1 << -1 << true << int(L) << false << refuse << 0;
        QTest::addRow("not entries") << QStringLiteral("text/plain") << int(R) << 0 << true << -1 << false
                                     << int(Action::NotEntries) << 0;
    }

    void decision()
    {
        QFETCH(QString, format);
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(bool, open);
        QFETCH(int, origin);
        QFETCH(bool, ctrl);
        QFETCH(int, action);
        QFETCH(int, message);
        QMimeData data;
        data.setData(format, QByteArray(4, '\0'));
        CEntryDragHandler::Target target;
        target.kind = DATAKIND_ADDRESS;
        if (side >= 0)
            target.side = CNUBOView::Side(side);
        target.row = row;
        target.open = open;
        const CEntryDragHandler::Origin from{CNUBOView::Side(std::max(origin, 0)), 3};
        const auto decision = CEntryDragHandler::Decide(&data, target, origin < 0 ? nullptr : &from, ctrl);
        QCOMPARE(int(decision.action), action);
        QCOMPARE(decision.messageId, message);
    }

    // A drag to the other list copies to the line it is dropped on, with the paste question naming
    // that slot; one within the list moves (the cut question), with Ctrl it copies. The clipboard's
    // cut made before stays in force and still moves its entry afterwards.
    void dragsPasteWhereDropped()
    {
        PaneTestEnv t;
        QVERIFY(StartWithThree(t));
        const std::string a = NameOf(t.Left(), 0), b = NameOf(t.Left(), 1), c = NameOf(t.Left(), 2);
        t.Select(L, {2});
        t.Panes().CutSelection();
        const QByteArray clipboard =
            QApplication::clipboard()->mimeData()->data(PaneClipMimeType(DATAKIND_ADDRESS));

        t.prompter.Script({IDYES});
        DropResult result = DragOwn(t, L, {0, 1}, R, 9);
        QVERIFY(result.movable && result.dropped);
        QCOMPARE(result.status, QString::fromStdString(FormatString(4820, {"１０"})));
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(218, 4208, "１０")});
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({9, 10}));
        QCOMPARE(NameOf(t.Right(), 9), a);
        QCOMPARE(NameOf(t.Right(), 10), b);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2}));
        QVERIFY(t.Right().bModified);
        // The list dropped on has the focus, so the next key command acts there.
        QCOMPARE(t.view->window()->focusWidget(), static_cast<QWidget *>(t.view->List(R)));
        QCOMPARE(t.view->ActiveSide(), R);

        t.prompter.Clear();
        t.prompter.Script({IDYES});
        result = DragOwn(t, L, {0}, L, 5, Qt::ControlModifier);
        QCOMPARE(result.status, QString::fromStdString(FormatString(4820, {"６"})));
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(217, 4209, "６")});
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2, 5}));

        t.prompter.Clear();
        t.prompter.Script({IDYES});
        result = DragOwn(t, L, {0, 1}, L, 6);
        QCOMPARE(result.status, QString::fromStdString(FormatString(4821, {"７"})));
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(220, 4209, "７")});
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({2, 5, 6, 7}));
        QCOMPARE(NameOf(t.Left(), 6), a);
        QCOMPARE(NameOf(t.Left(), 7), b);

        // The drags left the clipboard and the cut of slot 3 as they were.
        QCOMPARE(QApplication::clipboard()->mimeData()->data(PaneClipMimeType(DATAKIND_ADDRESS)), clipboard);
        t.prompter.Clear();
        t.prompter.Script({IDYES});
        t.Caret(L, 9);
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(219, 4209, "１０")});
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({5, 6, 7, 9}));
        QCOMPARE(NameOf(t.Left(), 9), c);
    }

    // Answering no to the move question changes nothing, and a later Ctrl+V is not turned into a move
    // of the dragged lines.
    void declinedMoveChangesNothing()
    {
        PaneTestEnv t;
        QVERIFY(StartWithThree(t));
        t.Select(L, {1});
        t.Panes().CopySelection();
        t.prompter.Script({IDNO});
        DragOwn(t, L, {0}, L, 4);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(219, 4209, "５")});
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2}));
        QVERIFY(!t.Left().bModified);
        t.prompter.Clear();
        t.prompter.Script({IDYES});
        t.Caret(L, 4);
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{Paste(217, 4209, "５")});
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2, 4}));
    }

    // A drag resting near the bottom edge of a list scrolls it down, near the top edge back up; it stops
    // when the drag moves away from the edge.
    void dragNearAnEdgeScrollsTheList()
    {
        PaneTestEnv t;
        QVERIFY(StartWithThree(t));
        CNUBOListBox *list = t.view->List(L);
        t.Select(L, {0});
        const std::unique_ptr<QMimeData> data = Handler(t).BeginDrag(L);
        QVERIFY(data);
        QWidget *form = t.view->Form();
        const QRect area = list->viewport()->rect();
        const auto moveTo = [&](QPoint inList) {
            QDragMoveEvent move(list->viewport()->mapTo(form, inList), Qt::CopyAction | Qt::MoveAction,
                                data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(form, &move);
        };
        QDragEnterEvent enter(list->viewport()->mapTo(form, area.center()), Qt::CopyAction | Qt::MoveAction,
                              data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form, &enter);
        QCOMPARE(list->TopIndex(), 0);
        moveTo(QPoint(area.center().x(), area.bottom() - 1));
        QTRY_VERIFY(list->TopIndex() >= 2);
        QVERIFY(Handler(t).Scrolling());
        moveTo(area.center());
        // Away from the edge the scrolling has ended: nothing is left to move the list.
        QVERIFY(!Handler(t).Scrolling());
        moveTo(QPoint(area.center().x(), 1));
        QTRY_COMPARE(list->TopIndex(), 0);
        Handler(t).EndDrag();
    }

    // Data from elsewhere: a damaged block is refused whole with the paste's message; data of another
    // kind, or dropped off the lines, is not taken and asks nothing.
    void refusedDropsChangeNothing()
    {
        PaneTestEnv t;
        QVERIFY(StartWithThree(t));
        MEMORYIMAGE source;
        PutAddress(source, 0, kA);
        PutAddress(source, 1, kB);
        Bytes damaged = BuildPaneClipBlock(source, DATAKIND_ADDRESS, {0, 1});
        damaged.resize(damaged.size() - 1); // the second record runs past the end

        DropResult result = DropAt(t, R, 0, *BlockData(DATAKIND_ADDRESS, damaged));
        QVERIFY(result.movable && result.dropped);
        QCoreApplication::processEvents();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{LoadString(4210)});
        QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());
        QVERIFY(!t.Right().bModified);

        t.prompter.Clear();
        const Bytes good = BuildPaneClipBlock(source, DATAKIND_ADDRESS, {0});
        result = DropAt(t, R, 0, *BlockData(DATAKIND_FILE, good));
        QVERIFY(!result.movable && !result.dropped);
        QCOMPARE(result.status, QString::fromStdString(LoadString(4822)));
        result = DropAt(t, R, -1, *BlockData(DATAKIND_ADDRESS, good));
        QVERIFY(!result.movable && !result.dropped);
        QCoreApplication::processEvents();
        QVERIFY(t.prompter.Texts().empty());
        QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());
    }
};

QTEST_MAIN(TestEntryDrop)
#include "TestEntryDrop.moc"
