// Files dropped from the desktop on the panes: which drops are taken, what the pointer and the status
// bar show while dragging, and that a taken drop runs the pane's open or the menu's list read with
// their questions and messages.

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "PaneTestEnv.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "controls/CNUBOEdit.h"
#include "view/CFileDropHandler.h"

using namespace nubo;
using namespace nubo::test;

namespace {

using Action = CFileDropHandler::Action;

// The uri list a file manager offers for these files; names starting with "http" are taken as URLs,
// the others as files in folder.
std::unique_ptr<QMimeData> FileList(const QDir &folder, const QStringList &names)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(name.startsWith(QLatin1String("http")) ? QUrl(name)
                                                           : QUrl::fromLocalFile(folder.filePath(name)));
    data->setUrls(urls);
    return data;
}

void Touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// What a drag over the form and a drop at point (form coordinates) did: whether the pointer showed
// that the drop is possible, the status text meanwhile, and whether the drop was taken.
struct DragResult {
    bool entered = false;
    bool movable = false;
    QString status;
    bool dropped = false;
};

DragResult DragAndDrop(PaneTestEnv &t, QPoint at, const QMimeData &data)
{
    DragResult result;
    QWidget *form = t.view->Form();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(form, &enter);
    result.entered = enter.isAccepted();
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QApplication::sendEvent(form, &move);
    result.movable = move.isAccepted();
    result.status = t.app->MainFrame()->MessageText();
    // The drop is sent even where the move was refused: a drop that arrives anyway must not act.
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QApplication::sendEvent(form, &drop);
    result.dropped = drop.isAccepted();
    QCoreApplication::processEvents();
    return result;
}

QPoint Middle(PaneTestEnv &t, CNUBOView::Side side)
{
    return t.view->List(side)->geometry().center();
}

QString Q(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// A document with one address entry named name.
void WriteDocument(const std::string &path, const std::string &name)
{
    MEMORYIMAGE image;
    PutAddress(image, 0, name);
    QCOMPARE(SaveImageFile(image, path), 0);
}

} // namespace

class TestFileDrop : public QObject {
    Q_OBJECT
private slots:
    void decision_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("message");
        const int open = int(Action::OpenDocument);
        const int read = int(Action::ImportList);
        const int refuse = int(Action::Refuse);
        const int none = int(Action::NotFiles);
        QTest::addRow("document, any kind")
            << QStringList{"a.zvd"} << int(DATAKIND_GLYPH) << false << open << 0;
        QTest::addRow("document, capitals")
            << QStringList{"A.ZVD"} << int(DATAKIND_FILE) << false << open << 0;
        // The right open button opens a document over the printer pane too.
        QTest::addRow("document on the printer")
            << QStringList{"a.zvd"} << int(DATAKIND_ADDRESS) << true << open << 0;
        QTest::addRow("csv, addresses")
            << QStringList{"in.csv"} << int(DATAKIND_ADDRESS) << false << read << 0;
        QTest::addRow("xlsx, names") << QStringList{"in.XLSX"} << int(DATAKIND_NAME) << false << read << 0;
        QTest::addRow("txt, names") << QStringList{"in.txt"} << int(DATAKIND_NAME) << false << read << 0;
        QTest::addRow("xls, addresses")
            << QStringList{"in.xls"} << int(DATAKIND_ADDRESS) << false << read << 0;
        QTest::addRow("list, label files")
            << QStringList{"in.csv"} << int(DATAKIND_FILE) << false << refuse << 4314;
        QTest::addRow("list, glyphs")
            << QStringList{"in.txt"} << int(DATAKIND_GLYPH) << false << refuse << 4314;
        QTest::addRow("list on the printer")
            << QStringList{"in.csv"} << int(DATAKIND_ADDRESS) << true << refuse << 4315;
        QTest::addRow("two documents")
            << QStringList{"a.zvd", "b.zvd"} << int(DATAKIND_FILE) << false << refuse << 4311;
        QTest::addRow("web address") << QStringList{"https://example.org/a.zvd"} << int(DATAKIND_FILE)
                                     << false << refuse << 4312;
        QTest::addRow("folder named like a document")
            << QStringList{"folder.zvd"} << int(DATAKIND_FILE) << false << refuse << 4313;
        QTest::addRow("picture") << QStringList{"photo.png"} << int(DATAKIND_ADDRESS) << false << refuse
                                 << 4316;
        QTest::addRow("no extension") << QStringList{"zvd"} << int(DATAKIND_FILE) << false << refuse << 4316;
        QTest::addRow("no files") << QStringList{} << int(DATAKIND_FILE) << false << none << 0;
    }

    void decision()
    {
        QFETCH(QStringList, names);
        QFETCH(int, kind);
        QFETCH(bool, printer);
        QFETCH(int, action);
        QFETCH(int, message);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        const QStringList files{"a.zvd",  "b.zvd",  "A.ZVD",     "in.csv", "in.XLSX",
                                "in.txt", "in.xls", "photo.png", "zvd"};
        for (const QString &name : files)
            Touch(folder.filePath(name));
        QVERIFY(folder.mkdir(QStringLiteral("folder.zvd")));
        const auto data = FileList(folder, names);
        const CFileDropHandler::Decision decision = CFileDropHandler::Decide(data.get(), {kind, printer});
        QCOMPARE(int(decision.action), action);
        QCOMPARE(decision.messageId, message);
        if (decision.action == Action::OpenDocument || decision.action == Action::ImportList)
            QCOMPARE(decision.path, folder.filePath(names.front()));
    }

    // A drag of entries between the lists is left to the lists, also when it names files: the
    // document it names is not opened (here the entries are of another kind, so nothing is taken).
    void entryDragsPassOn()
    {
        QTemporaryDir dir;
        auto data = FileList(QDir(dir.path()), {QStringLiteral("a.zvd")});
        Touch(QDir(dir.path()).filePath(QStringLiteral("a.zvd")));
        data->setData(QStringLiteral("application/x-nubo-0x201"), QByteArray("\x01\x02", 2));
        QCOMPARE(int(CFileDropHandler::Decide(data.get(), {DATAKIND_ADDRESS, false}).action),
                 int(Action::NotFiles));

        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_FILE);
        const std::string before = t.Left().strPath;
        const DragResult result = DragAndDrop(t, Middle(t, CNUBOView::Left), *data);
        QVERIFY(!result.movable);
        QVERIFY(!result.dropped);
        QVERIFY(t.prompter.Texts().empty());
        QCOMPARE(t.Left().strPath, before);
    }

    // A document dropped on either pane opens there as its open button would: the save question
    // first, the same-file check, and the printer pane gives way to the file.
    void documentsOpenWhereDropped()
    {
        PaneTestEnv t;
        const std::string first = t.DataFile(QStringLiteral("first.zvd"));
        const std::string second = t.DataFile(QStringLiteral("second.zvd"));
        WriteDocument(first, kA);
        WriteDocument(second, kB);
        MEMORYIMAGE printer;
        PutAddress(printer, 5, kC);
        t.SeedPrinter(printer);
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);

        DragResult result = DragAndDrop(t, Middle(t, CNUBOView::Right), *FileList(QDir(), {Q(first)}));
        QVERIFY(result.entered && result.movable && result.dropped);
        QCOMPARE(result.status, PromptText(IDC_OPEN_RIGHT));
        QCOMPARE(t.Right().strPath, first);
        MEMORYIMAGE expected;
        QCOMPARE(LoadImageFile(expected, first), 0);
        QCOMPARE(NameOf(t.Right(), 0), NameOf(expected, 0));
        QCOMPARE(t.view->ActiveSide(), CNUBOView::Right);
        QVERIFY(t.prompter.Texts().empty());

        // The same file on the other pane is refused with the open command's message.
        result = DragAndDrop(t, t.view->AddressBox(CNUBOView::Left)->geometry().center(),
                             *FileList(QDir(), {Q(first)}));
        QVERIFY(result.dropped);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{FormatString(4307, {"first.zvd"})});
        QCOMPARE(t.Left().strPath.empty(), false);
        QVERIFY(t.Left().strPath != first);

        // A changed left image is offered for saving first; No drops the changes, as the button does.
        t.prompter.Clear();
        PutAddress(t.Left(), 3, kC);
        t.Left().bModified = 1;
        t.prompter.Script({IDNO});
        DragAndDrop(t, Middle(t, CNUBOView::Left), *FileList(QDir(), {Q(second)}));
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{LoadString(4301)});
        QCOMPARE(t.Left().strPath, second);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>{0});

        // Over the printer pane the document replaces the printer's memory in the right pane.
        t.prompter.Clear();
        t.ReadPrinter(DATAKIND_ADDRESS);
        QVERIFY(t.view->RightIsPrinter());
        t.prompter.Clear();
        DragAndDrop(t, Middle(t, CNUBOView::Right), *FileList(QDir(), {Q(first)}));
        QVERIFY(!t.view->RightIsPrinter());
        QCOMPARE(t.Right().strPath, first);
    }

    // A list file dropped on a pane is read into that pane with the menu's messages; where it cannot
    // be read the pointer says so, the status bar gives the reason and nothing changes.
    void listsReadWhereDropped()
    {
        PaneTestEnv t;
        MEMORYIMAGE printer;
        PutAddress(printer, 5, kC);
        t.SeedPrinter(printer);
        QVERIFY(t.Start());
        const QString csv = t.env.Path(QStringLiteral("in.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "100-0001,\x93\x8c\x8b\x9e\x93\x73,,,,\x8e\x52\x93\x63,A1-2\r\n,,,,,\x92\x86\x91\xba,\r\n");
        }
        const QString broken = t.env.Path(QStringLiteral("broken.xls"));
        {
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a workbook");
        }
        t.view->ActivateSide(CNUBOView::Left);

        // Label files shown: refused while dragging, and a drop that comes anyway only explains.
        t.view->SelectKind(DATAKIND_FILE);
        DragResult result = DragAndDrop(t, Middle(t, CNUBOView::Right), *FileList(QDir(), {csv}));
        QVERIFY(result.entered);
        QVERIFY(!result.movable);
        QVERIFY(!result.dropped);
        QCOMPARE(result.status, QString::fromStdString(LoadString(4314)));
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{LoadString(4314)});
        QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());

        // Addresses shown: read into the pane it was dropped on, which becomes the active one.
        t.prompter.Clear();
        t.view->SelectKind(DATAKIND_ADDRESS);
        result = DragAndDrop(t, Middle(t, CNUBOView::Right), *FileList(QDir(), {csv}));
        QVERIFY(result.movable && result.dropped);
        QCOMPARE(result.status, PromptText(ID_ADDRESS_READ));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QVERIFY(t.Right().bModified);
        QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS).empty());
        QCOMPARE(t.view->ActiveSide(), CNUBOView::Right);
        QCOMPARE(t.view->List(CNUBOView::Right)->count(), SlotCount(DATAKIND_ADDRESS));
        QVERIFY(t.prompter.Texts().empty());

        // A file that cannot be read gets the menu's message and leaves the pane as it was.
        result = DragAndDrop(t, Middle(t, CNUBOView::Left), *FileList(QDir(), {broken}));
        QVERIFY(result.dropped);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{LoadString(4401)});
        QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS).empty());
        QVERIFY(!t.Left().bModified);

        // Between the panes nothing is taken and nothing is said.
        t.prompter.Clear();
        const QString idle = t.app->MainFrame()->MessageText();
        result = DragAndDrop(t, t.view->Control(IDC_COPY)->geometry().center(), *FileList(QDir(), {csv}));
        QVERIFY(!result.movable && !result.dropped);
        QCOMPARE(result.status, idle);
        QVERIFY(t.prompter.Texts().empty());

        // The printer pane takes no list.
        t.ReadPrinter(DATAKIND_ADDRESS);
        t.prompter.Clear();
        result = DragAndDrop(t, Middle(t, CNUBOView::Right), *FileList(QDir(), {csv}));
        QVERIFY(!result.movable && !result.dropped);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>{LoadString(4315)});
        QVERIFY(t.view->RightIsPrinter());
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>{5});
    }
};

QTEST_MAIN(TestFileDrop)
#include "TestFileDrop.moc"
