// Keeping the unsaved work of the file panes: a record appears a little after a change (at once before
// a list import), and goes when the pane is saved, its changes are declined, another document replaces
// it, and at a normal end. A keeping that fails says so once in the status bar.

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "PaneTestEnv.h"
#include "app/CMainFrame.h"
#include "app/StringTable.h"
#include "safety/CRecoveryStore.h"
#include "view/CPaneChange.h"
#include "view/CWorkKeeper.h"

#include <unistd.h>

using namespace nubo;
using namespace nubo::test;

namespace {

QString RecoveryFolder(PaneTestEnv &t)
{
    return QString::fromStdString(CRecoveryStore::FolderIn(t.app->State().m_strWorkDir));
}

bool HasRecord(PaneTestEnv &t, const char *pane)
{
    const QString writer = QString::fromStdString(CWorkKeeper::Of(*t.view)->Store().Writer());
    return QFileInfo::exists(
        QDir(RecoveryFolder(t)).filePath(QStringLiteral("%1-%2.rec").arg(writer, QLatin1String(pane))));
}

// Whether the left pane's keeping carries an editor's drawing.
bool HasDrawing(PaneTestEnv &t, const char *pane)
{
    const QString writer = QString::fromStdString(CWorkKeeper::Of(*t.view)->Store().Writer());
    return !QDir(RecoveryFolder(t))
                .entryList({QStringLiteral("%1-%2-g*.zvd").arg(writer, QLatin1String(pane))}, QDir::Files)
                .isEmpty();
}

// Changes the address in slot 0 of the left pane as an edit does.
void ChangeFirst(PaneTestEnv &t)
{
    const CPaneChange change(*t.view, CNUBOView::Left);
    static int changes = 0;
    PutAddress(t.Left(), 0, ++changes % 2 ? kC : kB);
    t.Left().bModified = 1;
}

} // namespace

class TestWorkKeeper : public QObject {
    Q_OBJECT
private slots:
    void recordsFollowTheUnsavedChanges()
    {
        PaneTestEnv t;
        auto doc = std::make_unique<MEMORYIMAGE>();
        PutAddress(*doc, 0, kA);
        PutAddress(*doc, 1, kB);
        const std::string path = t.DataFile(QStringLiteral("a.zvd"));
        QCOMPARE(SaveImageFile(*doc, path), 0);
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.view->ActivateSide(CNUBOView::Left);
        t.Files().OpenPathInto(CNUBOView::Left, QString::fromStdString(path));
        QCOMPARE(t.Left().strPath, path);

        // A change is kept within the delay, also while changes go on more often than the delay:
        // the keeping counts from the first change not yet kept.
        QVERIFY(!HasRecord(t, "left"));
        ChangeFirst(t);
        QTimer steady;
        QObject::connect(&steady, &QTimer::timeout, [&t]() { ChangeFirst(t); });
        steady.start(CWorkKeeper::kDelayMs / 4);
        QTRY_VERIFY_WITH_TIMEOUT(HasRecord(t, "left"), CWorkKeeper::kDelayMs + 2000);
        steady.stop();
        QVERIFY(!HasRecord(t, "right"));

        // Saved: the record goes.
        t.Files().SaveActive();
        QCOMPARE(t.Left().bModified, 0);
        QVERIFY(!HasRecord(t, "left"));

        // Declined before another document replaces the pane: the record goes, and stays gone.
        ChangeFirst(t);
        CWorkKeeper::Of(*t.view)->KeepNow();
        QVERIFY(HasRecord(t, "left"));
        t.prompter.Script({IDNO});
        QVERIFY(t.Files().PromptSaveActive());
        QVERIFY(!HasRecord(t, "left"));
        CWorkKeeper::Of(*t.view)->KeepNow();
        QVERIFY(!HasRecord(t, "left"));

        // Replaced by another document (a new one): the record goes.
        ChangeFirst(t);
        CWorkKeeper::Of(*t.view)->KeepNow();
        QVERIFY(HasRecord(t, "left"));
        t.Left().bModified = 0; // as after a declined question
        t.Files().NewImage();
        QVERIFY(!HasRecord(t, "left"));

        // A list import keeps the work before it at once; a normal end leaves nothing.
        {
            const CPaneChange change(*t.view, CNUBOView::Left);
            PutAddress(t.Left(), 4, kC);
            t.Left().bModified = 1;
        }
        const QString csv = t.env.Path(QStringLiteral("list.csv"));
        QFile list(csv);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("100-0001,a\r\n");
        list.close();
        t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
        QVERIFY(HasRecord(t, "left"));
        const QString folder = RecoveryFolder(t);
        t.app->ExitInstance();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A printer batch keeps the file panes' work before it changes the printer, without the delay.
    void aPrinterBatchKeepsTheWorkAtOnce()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 2, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        t.ReadPrinter(DATAKIND_ADDRESS);
        ChangeFirst(t);
        QVERIFY(!HasRecord(t, "left"));
        t.Select(CNUBOView::Right, {2});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        QVERIFY(PresentSlots(*t.Printer(), DATAKIND_ADDRESS).empty());
        QVERIFY(HasRecord(t, "left"));
        QVERIFY(!HasRecord(t, "right")); // the printer pane keeps nothing
    }

    // The open glyph editor's drawing is kept with the pane it edits, goes at once when the editor
    // holds nothing unsaved any more, and goes with the editor (the pane's own work staying kept); on
    // the printer pane it is kept with an untitled image.
    void theEditorsDrawingIsKeptWhileItIsUnsaved()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_GLYPH);
        CWorkKeeper &keeper = *CWorkKeeper::Of(*t.view);
        bool unsaved = true;
        const auto drawing = [&unsaved]() -> std::optional<MEMORYENTRY> {
            if (!unsaved)
                return std::nullopt;
            MEMORYENTRY entry;
            const uint8_t bytes[] = {1, 2, 3};
            SetEntryPayload(entry, bytes);
            return entry;
        };
        keeper.EditorOpened(CNUBOView::Left, 3, drawing);
        keeper.EditorChanged();
        QTRY_VERIFY_WITH_TIMEOUT(HasDrawing(t, "left"), CWorkKeeper::kDelayMs + 2000);
        unsaved = false; // saved from the editor
        keeper.EditorChanged();
        QVERIFY(!HasRecord(t, "left"));

        ChangeFirst(t);
        unsaved = true;
        keeper.EditorChanged();
        keeper.KeepNow();
        QVERIFY(HasDrawing(t, "left"));
        keeper.EditorClosed(); // its changes dropped
        QVERIFY(HasRecord(t, "left"));
        QVERIFY(!HasDrawing(t, "left"));

        t.ReadPrinter(DATAKIND_GLYPH);
        QVERIFY(t.view->RightIsPrinter());
        keeper.EditorOpened(CNUBOView::Right, 0, drawing);
        keeper.EditorChanged();
        keeper.KeepNow();
        QVERIFY(HasDrawing(t, "right"));
        // Kept as the printer pane's, so that the recovery question names that pane.
        QFile record(
            QDir(RecoveryFolder(t))
                .filePath(QString::fromStdString(keeper.Store().Writer()) + QStringLiteral("-right.rec")));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QVERIFY(record.readAll().contains("\nprinter-pane=1\n"));
        keeper.EditorClosed();
        QVERIFY(!HasRecord(t, "right"));
    }

    void aFailedKeepingIsToldOnceInTheStatusBar()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        // A file where the recovery folder belongs: nothing can be kept there.
        QFile blocker(RecoveryFolder(t));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        t.view->SelectKind(DATAKIND_ADDRESS);
        CMainFrame *frame = t.app->MainFrame();
        const QString failed = QString::fromStdString(LoadString(5650));
        ChangeFirst(t);
        CWorkKeeper::Of(*t.view)->KeepNow();
        QCOMPARE(frame->MessageText(), failed);
        t.view->ShowStatusText(QString());
        ChangeFirst(t);
        CWorkKeeper::Of(*t.view)->KeepNow();
        QVERIFY(frame->MessageText() != failed);
        QCOMPARE(t.Left().bModified, 1); // the edit itself stands
    }
};

QTEST_MAIN(TestWorkKeeper)
#include "TestWorkKeeper.moc"
