// Snapshots of the printer pane before every batch that changes printer slots, and the restore from
// them: a delete, a transfer and a paste onto used slots come back byte for byte; a snapshot that
// cannot be written stops the batch unless the user chooses to go on without one.

#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

#include "PaneTestEnv.h"
#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "link/CExchangeLock.h"
#include "model/FileErrors.h"
#include "safety/SnapshotRestore.h"
#include "view/CFileCommands.h"
#include "view/CRestoreCommands.h"
#include "view/CRestoreDlg.h"
#include "view/PaneClipboard.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Gives the whole file as raw bytes, so a comparison covers everything stored, not only the names.
// A file that cannot be opened reads as empty.
QByteArray FileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A printer with addresses in slots 1, 3 and 7, read into the printer pane.
void StartWithPrinter(PaneTestEnv &t)
{
    // Slots are counted from 0 in the code and from 1 in the program's texts: index 2 here is slot
    // 3, shown as "3" in a snapshot line and as "*03" in the list. The free slots between them
    // serve the tests as empty targets.
    MEMORYIMAGE seed;
    PutAddress(seed, 0, kA, 1, kA);
    PutAddress(seed, 2, kB);
    PutAddress(seed, 6, kC, 1, kA);
    t.SeedPrinter(seed);
    QVERIFY(t.Start());
    t.ReadPrinter(DATAKIND_ADDRESS);
}

// What the restore dialog showed when it was run.
struct DialogSeen {
    QStringList newest; // the columns of the first snapshot line
    // Indexes from 0, read before the button is pressed: the slots the dialog proposes by itself.
    std::vector<int> selected;
    // The last text the prompter showed by then; empty when it has shown none.
    std::string question; // asked before the restore
    bool restored = false;
};

// Runs one printer batch of the pane commands on the printer pane of StartWithPrinter: "delete" slot 3,
// "transfer" a new entry into the empty slot 4, or "restore" the snapshot of such a delete.
void RunBatch(PaneTestEnv &t, const QString &batch);

// Runs the restore command; the dialog picks the newest snapshot and presses "復元" (confirmed).
DialogSeen RestoreNewest(PaneTestEnv &t)
{
    DialogSeen seen;
    // The runner fills the local result by reference, so it serves only the command run below;
    // each call of this helper installs its own.
    t.commands->Restores().SetDialogRunner([&seen, &t](CRestoreDlg &dialog) {
        QTreeWidgetItem *item = dialog.SnapshotList()->topLevelItem(0);
        // An empty snapshot list gives a null item; the loop then ends at once and the columns
        // stay empty.
        for (int c = 0; item && c < dialog.SnapshotList()->columnCount(); ++c)
            seen.newest.append(item->text(c));
        seen.selected = dialog.ChosenSlots();
        // The answer has to be queued before the click, because the question is asked and answered
        // while click() runs.
        t.prompter.Script({IDYES});
        dialog.RestoreButton()->click();
        // Texts of earlier steps may still be in the prompter when the caller has not cleared it,
        // so the last one is taken.
        if (!t.prompter.Texts().empty())
            seen.question = t.prompter.Texts().back();
        seen.restored = dialog.result() == QDialog::Accepted;
        return dialog.result();
    });
    t.view->RunCommand(ID_FILE_RESTORE_PRINTER);
    return seen;
}

void RunBatch(PaneTestEnv &t, const QString &batch)
{
    if (batch == QStringLiteral("transfer")) {
        PutAddress(t.Left(), 3, kC);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {3});
        t.prompter.Script({IDYES});
        t.Panes().Transfer();
        return;
    }
    t.Select(CNUBOView::Right, {2});
    t.prompter.Script({IDYES});
    t.Panes().DeleteSelection();
    if (batch == QStringLiteral("restore"))
        QVERIFY(RestoreNewest(t).restored);
}

} // namespace

class TestPrinterSnapshots : public QObject {
    Q_OBJECT
private slots:
    void deletedEntriesComeBackFromTheNewestSnapshot()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        // The command is available although no batch has run yet.
        QVERIFY(t.view->IsCommandEnabled(ID_FILE_RESTORE_PRINTER));

        t.Select(CNUBOView::Right, {2, 6});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0}));

        const DialogSeen seen = RestoreNewest(t);
        QVERIFY(seen.restored);
        // Columns 1 to 3 are the command, the kind of data and the changed slots, so indexes 2 and
        // 6 read "3,7". Column 0 is not compared with a fixed text, but the question below must
        // quote it.
        QCOMPARE(seen.newest.mid(1, 3),
                 QStringList({QStringLiteral("削除"), QStringLiteral("あて名"), QStringLiteral("3,7")}));
        QCOMPARE(seen.selected, std::vector<int>({2, 6}));
        QCOMPARE(seen.question, FormatString(5022, {seen.newest.at(0).toStdString(), "3,7"}));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
        // The restore must bring the pane up to date as well: nothing here reads the printer
        // again.
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 2, 6}));
        QCOMPARE(t.view->List(CNUBOView::Right)->item(2)->text().left(3), QStringLiteral("*03"));
    }

    void overwritesByTransferAndPasteComeBack_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("command");
        QTest::addRow("transfer") << false << QStringLiteral("転送");
        QTest::addRow("paste") << true << QStringLiteral("貼り付け");
    }
    void overwritesByTransferAndPasteComeBack()
    {
        QFETCH(bool, paste);
        QFETCH(QString, command);
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        // Of the two entries, one lands on used slot 3 and the other on empty slot 4, so a single
        // restore has to both write back and delete.
        PutAddress(t.Left(), 2, kC);
        PutAddress(t.Left(), 3, kC);
        // The entries went straight into the image, so the list has to be filled again before its
        // rows can be selected.
        t.view->FillLeftList(0);
        t.Panes().SetManyAsker([](const std::string &, bool) { return int(OVERWRITE_ALL); });
        if (paste) {
            // With the caret on index 2 the block lands on the same two slots the transfer uses,
            // so both rows share the expectations below.
            t.Caret(CNUBOView::Right, 2);
            t.prompter.Script({IDYES});
            t.Panes().PasteRecords(BuildPaneClipBlock(t.Left(), DATAKIND_ADDRESS, {2, 3}));
        } else {
            t.Select(CNUBOView::Left, {2, 3});
            t.prompter.Script({IDYES, IDYES});
            t.Panes().Transfer();
        }
        // Indexes 0 and 6 are untouched, 2 is overwritten and 3 is new. The list of slots cannot
        // show the overwrite, hence the check of the name after it.
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 2, 3, 6}));
        QVERIFY(NameOf(*t.Printer(), 2).find(kC) != std::string::npos);

        t.prompter.Clear();
        const DialogSeen seen = RestoreNewest(t);
        QCOMPARE(seen.newest.at(1), command);
        QCOMPARE(seen.newest.at(3), QStringLiteral("3,4"));
        // Slot 4 was empty: the restore deletes what the overwrite put there.
        QCOMPARE(seen.question, FormatString(5026, {seen.newest.at(0).toStdString(), "3", "4"}));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
    }

    // The snapshot holds what the printer holds when the batch starts, not what the pane last showed.
    void theSnapshotIsReadFromThePrinter_data()
    {
        QTest::addColumn<bool>("paneEmptied");
        QTest::addRow("pane emptied since it was read") << true;
        QTest::addRow("printer changed since it was read") << false;
    }
    // Each row puts the pane out of step with the printer, from one side or the other, and then
    // overwrites slot 3. A snapshot taken from the pane would restore the wrong thing: nothing in
    // slot 3 when the pane was emptied, or the old kB instead of kA when the printer changed.
    void theSnapshotIsReadFromThePrinter()
    {
        QFETCH(bool, paneEmptied);
        PaneTestEnv t;
        StartWithPrinter(t);
        if (paneEmptied) {
            ClearTable(t.Right(), DATAKIND_ADDRESS);
            t.view->FillRightList(0);
        } else {
            // The printer now holds slots 3 and 5 while the pane still shows 1, 3 and 7, as no
            // read follows.
            MEMORYIMAGE other;
            PutAddress(other, 2, kA);
            PutAddress(other, 4, kB);
            t.SeedPrinter(other);
        }
        // Taken after the change above, so it is the state at the start of the batch that has to
        // come back.
        const QByteArray before = FileBytes(t.PrinterFile());
        PutAddress(t.Left(), 2, kC);
        t.view->FillLeftList(0);
        t.Panes().SetManyAsker([](const std::string &, bool) { return int(OVERWRITE_ALL); });
        t.Select(CNUBOView::Left, {2});
        t.prompter.Script({IDYES, IDYES});
        t.Panes().Transfer();
        QVERIFY(NameOf(*t.Printer(), 2).find(kC) != std::string::npos);

        t.prompter.Clear();
        RestoreNewest(t);
        QCOMPARE(FileBytes(t.PrinterFile()), before);
    }

    // After the batch the snapshot names only the slots it changed; one that changed nothing leaves
    // no entry, though its snapshot was written before anything was sent.
    void onlyChangedSlotsAreRecorded_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("recorded"); // empty: no entry
        // The paste starts at used slot 3, so the overwrite question comes up, and cancelling it
        // leaves the printer as it was.
        QTest::addRow("paste cancelled at the question") << true << int(OVERWRITE_CANCEL) << QString();
        // Left slots 1 and 4 are sent. Slot 1 is used on the printer and is skipped at the
        // question; slot 4 is free and is written, so only "4" is recorded.
        QTest::addRow("transfer of all, slot 1 kept") << false << int(OVERWRITE_SKIP) << QStringLiteral("4");
    }
    void onlyChangedSlotsAreRecorded()
    {
        QFETCH(bool, paste);
        QFETCH(int, answer);
        QFETCH(QString, recorded);
        PaneTestEnv t;
        StartWithPrinter(t);
        PutAddress(t.Left(), 0, kC);
        PutAddress(t.Left(), 3, kC);
        t.view->FillLeftList(0);
        t.Panes().SetManyAsker([answer](const std::string &, bool) { return answer; });
        if (paste) {
            t.Caret(CNUBOView::Right, 2);
            t.prompter.Script({IDYES});
            t.Panes().PasteRecords(BuildPaneClipBlock(t.Left(), DATAKIND_ADDRESS, {0, 3}));
        } else {
            // The left pane is made the active one, so that its entries are the ones sent.
            t.view->ActivateSide(CNUBOView::Left);
            t.prompter.Script({IDYES});
            t.Panes().TransferAll();
        }
        const CSnapshotStore store = t.commands->Panes().Snapshots().Store();
        const std::vector<SnapshotRecord> records = store.List();
        if (recorded.isEmpty()) {
            QCOMPARE(records.size(), size_t(0));
            return;
        }
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(QString::fromStdString(SnapshotSlotText(records[0].changedSlots)), recorded);
    }

    void aFailedReadBeforeTheBatchStopsIt()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        // The printer answers the directory but fails on the first entry.
        t.PrinterIni("[Fault]\nExchange=2\nBadCheckByte=1\n");
        t.Select(CNUBOView::Right, {2});
        t.prompter.Script({IDYES, IDOK});
        t.Panes().DeleteSelection();
        // The link error is the last text: unlike a snapshot that cannot be written, a failed read
        // does not offer to go on without one.
        QCOMPARE(t.prompter.Texts().back(), LinkErrorText(LINK_BAD_CHECK));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
        QVERIFY(t.commands->Panes().Snapshots().Store().List().empty());
    }

    void theSnapshotIsKeptInsideTheBatchsPrinterSession_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addRow("delete") << QStringLiteral("delete");
        QTest::addRow("transfer") << QStringLiteral("transfer");
        QTest::addRow("restore") << QStringLiteral("restore");
    }
    // No other program can change the printer between the snapshot and the batch: the snapshot is
    // written while the batch's session holds the work folder's exchange lock.
    void theSnapshotIsKeptInsideTheBatchsPrinterSession()
    {
        QFETCH(QString, batch);
        PaneTestEnv t;
        StartWithPrinter(t);
        const std::string work = t.app->State().m_strWorkDir;
        std::vector<bool> locked;
        t.commands->Panes().Snapshots().SetClock([&locked, &work] {
            CExchangeLock other;
            locked.push_back(other.Acquire(work, std::chrono::milliseconds(0)) == CExchangeLock::Busy);
            return int64_t(1'800'000'000);
        });
        RunBatch(t, batch);
        QCOMPARE(locked.size(), size_t(batch == QStringLiteral("restore") ? 2 : 1));
        QVERIFY(std::all_of(locked.begin(), locked.end(), [](bool held) { return held; }));
        CExchangeLock after;
        QCOMPARE(after.Acquire(work, std::chrono::milliseconds(0)), CExchangeLock::Held);
    }

    void aPrinterThatCannotBeReadLeavesThePaneAsItWas_data()
    {
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QByteArray>("knobs");
        QTest::addColumn<int>("code");
        const QByteArray busy("[Printer]\nStatus=1\n");
        const QByteArray off("[Fault]\nSoftStartFails=1\n");
        const QByteArray partWay("[Fault]\nExchange=5\nShortAnswer=3\n");
        for (const QString &batch : {QStringLiteral("delete"), QStringLiteral("transfer")}) {
            QTest::addRow("%s, busy", qPrintable(batch)) << batch << busy << int(LINK_BUSY);
            QTest::addRow("%s, off", qPrintable(batch)) << batch << off << int(LINK_FAILED);
            QTest::addRow("%s, read part way", qPrintable(batch)) << batch << partWay << int(LINK_FAILED);
        }
    }
    // A batch whose printer cannot be reached, or whose read before the batch stops part way, shows
    // the printer's message and changes nothing: the printer pane keeps every entry it listed.
    void aPrinterThatCannotBeReadLeavesThePaneAsItWas()
    {
        QFETCH(QString, batch);
        QFETCH(QByteArray, knobs);
        QFETCH(int, code);
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        t.PrinterIni(knobs);
        RunBatch(t, batch);
        QCOMPARE(t.prompter.Texts().back(), LinkErrorText(code));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 2, 6}));
        QCOMPARE(t.view->List(CNUBOView::Right)->item(2)->text().left(3), QStringLiteral("*03"));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
        QVERIFY(t.commands->Panes().Snapshots().Store().List().empty());
    }

    // A move writes the target and empties the source. Moving slot 7 to slot 4 therefore changes
    // both, and one snapshot has to cover "4,7" for a single restore to undo the whole move.
    void aMoveWithinThePrinterPaneComesBackFromOneSnapshot()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        t.Select(CNUBOView::Right, {6});
        t.Panes().CutSelection();
        t.Caret(CNUBOView::Right, 3);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 2, 3}));

        t.prompter.Clear();
        const DialogSeen seen = RestoreNewest(t);
        QCOMPARE(seen.newest.mid(1, 3),
                 QStringList({QStringLiteral("移動"), QStringLiteral("あて名"), QStringLiteral("4,7")}));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
        // One snapshot for the move and one for the restore.
        QCOMPARE(t.commands->Panes().Snapshots().Store().List().size(), size_t(2));
    }

    void snapshotsOfTheSameSecondAreToldApart()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        // The clock stands still, so both snapshots get the same time and something else has to
        // tell them apart.
        t.commands->Panes().Snapshots().SetClock([] { return int64_t(1'800'000'000); });
        // Slot 3 deleted twice in one second, another program having put an entry there in between.
        for (const std::string &name : {kB, kC}) {
            MEMORYIMAGE seed;
            PutAddress(seed, 2, name);
            t.SeedPrinter(seed);
            // Read again so that the pane shows the new entry before it is selected and deleted.
            t.ReadPrinter(DATAKIND_ADDRESS);
            t.Select(CNUBOView::Right, {2});
            t.prompter.Script({IDYES});
            t.Panes().DeleteSelection();
        }
        const CSnapshotStore store = t.commands->Panes().Snapshots().Store();
        // The dialog is built directly on the store and never run; its list is filled by then.
        CRestoreDlg dialog(store, t.app->State().m_strPrinterName);
        const QTreeWidget *list = dialog.SnapshotList();
        QCOMPARE(list->topLevelItemCount(), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells.append(list->topLevelItem(row)->text(c));
            rows.append(cells.join(QLatin1Char('|')));
        }
        QVERIFY2(rows[0] != rows[1], qPrintable(rows.join(QLatin1Char('/'))));
        // The newer snapshot is on top and carries 2 in the last column.
        QCOMPARE(list->topLevelItem(0)->text(list->columnCount() - 1), QStringLiteral("2"));
        // The command word of a write from a document to the printer.
        QCOMPARE(CSnapshotKeeper::CommandText(CSnapshotKeeper::kWrite), std::string("書き込み"));
    }

    // A snapshot opened as a document is saved under a new name only; one changed all the same is
    // refused by the restore.
    void aSnapshotChangedAsADocumentIsNeitherSavedOverNorRestored()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        t.Select(CNUBOView::Right, {2});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        const CSnapshotStore store = t.commands->Panes().Snapshots().Store();
        // One batch has run, so the store holds a single record and back() is the snapshot of that
        // delete.
        const std::string snapshot = store.PathOf(store.List().back().nId);
        const QByteArray kept = FileBytes(snapshot);
        const QString snapshotName = QFile::decodeName(QByteArray::fromStdString(snapshot));

        t.prompter.Clear();
        t.Files().OpenPathInto(CNUBOView::Left, snapshotName);
        QCOMPARE(t.Left().strPath, snapshot);
        PutAddress(t.Left(), 4, kC);
        // The entry is put straight into the image, so the mark of an unsaved change is set by
        // hand.
        t.Left().bModified = 1;
        std::vector<FileDialogRequest> asked;
        // The user picks the snapshot's own name in the save dialog, the one choice that would
        // overwrite it.
        t.Files().SetFileChooser([&asked, &snapshotName](const FileDialogRequest &request) {
            asked.push_back(request);
            return std::optional<QString>(snapshotName);
        });
        t.view->ActivateSide(CNUBOView::Left);
        t.prompter.Script({IDYES});
        t.Files().SaveActive();
        // A plain save would write to the path the document was opened from. Here it has to ask
        // for a name instead, and picking the old one ends with message 5025, the file untouched
        // and the change still unsaved.
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0].mode, FileDialogRequest::SaveDocument);
        QCOMPARE(t.prompter.Texts().back(), LoadString(5025));
        QCOMPARE(FileBytes(snapshot), kept);
        QVERIFY(t.Left().bModified);

        // Changed by another program: listed, but never written back.
        QFile file(snapshotName);
        QVERIFY(file.open(QIODevice::Append));
        file.write("x");
        // Closing writes the buffered byte to disk, so the restore below meets the changed file.
        file.close();
        const QByteArray before = FileBytes(t.PrinterFile());
        t.prompter.Clear();
        const DialogSeen seen = RestoreNewest(t);
        // The helper presses the restore button here too; the dialog must not be accepted, and no
        // slots are proposed.
        QVERIFY(!seen.restored);
        QVERIFY(seen.selected.empty());
        QCOMPARE(t.prompter.Texts().front(), FormatString(5024, {snapshot}));
        QCOMPARE(FileBytes(t.PrinterFile()), before);
    }

    // Slot 3 gets new data from another program after a delete of slots 3 and 7: the restore names it
    // in a question of its own; いいえ restores slot 7 only, ｷｬﾝｾﾙ nothing.
    void aSlotChangedSinceIsAskedForApart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::vector<int>>("restored");
        QTest::addRow("はい") << int(IDYES) << std::vector<int>{2, 6};
        QTest::addRow("いいえ") << int(IDNO) << std::vector<int>{6};
        QTest::addRow("ｷｬﾝｾﾙ") << int(IDCANCEL) << std::vector<int>{};
    }
    void aSlotChangedSinceIsAskedForApart()
    {
        QFETCH(int, answer);
        QFETCH(std::vector<int>, restored);
        PaneTestEnv t;
        StartWithPrinter(t);
        t.Select(CNUBOView::Right, {2, 6});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        MEMORYIMAGE later;
        PutAddress(later, 0, kA, 1, kA);
        PutAddress(later, 2, kC + kC);
        t.SeedPrinter(later);

        t.prompter.Clear();
        std::string time;
        t.commands->Restores().SetDialogRunner([&](CRestoreDlg &dialog) {
            time = dialog.SnapshotList()->topLevelItem(0)->text(0).toStdString();
            t.prompter.Script({IDYES, answer});
            dialog.RestoreButton()->click();
            return dialog.result();
        });
        t.view->RunCommand(ID_FILE_RESTORE_PRINTER);
        QCOMPARE(t.prompter.Texts().size(), size_t(2));
        QCOMPARE(t.prompter.Texts()[0], FormatString(5022, {time, "7"}));
        QCOMPARE(t.prompter.Texts()[1], FormatString(5201, {"3", time}));
        const auto back = [&restored](int slot) {
            return std::find(restored.begin(), restored.end(), slot) != restored.end();
        };
        MEMORYIMAGE expected;
        PutAddress(expected, 0, kA, 1, kA);
        PutAddress(expected, 2, back(2) ? kB : kC + kC);
        if (back(6)) {
            PutAddress(expected, 6, kC, 1, kA);
        }
        QVERIFY(SameEntries(*t.Printer(), expected, DATAKIND_ADDRESS));
        QVERIFY(SameEntries(t.Right(), expected, DATAKIND_ADDRESS));
    }

    void aSnapshotThatCannotBeWrittenAsksBeforeAnythingIsSent()
    {
        PaneTestEnv t;
        StartWithPrinter(t);
        const QByteArray before = FileBytes(t.PrinterFile());
        // A file stands where the snapshots folder would be made.
        const std::string work = t.app->State().m_strWorkDir;
        // A folder cannot be made where a file of that name exists. This has to happen before the
        // first batch, while the snapshots folder is not there yet.
        QFile blocker(QString::fromStdString(work + "/snapshots"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const std::string folder = t.commands->Panes().Snapshots().Store().Folder();
        const std::string question =
            ReportFileError(FILE_FOLDER_FAILED, true, folder) + "\n\n" + LoadString(5001);

        t.Select(CNUBOView::Right, {2});
        // Yes confirms the delete, No declines to go on without a snapshot. Printer and pane must
        // both keep slot 3.
        t.prompter.Script({IDYES, IDNO});
        t.Panes().DeleteSelection();
        QCOMPARE(t.prompter.Texts().back(), question);
        QCOMPARE(FileBytes(t.PrinterFile()), before);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({0, 2, 6}));

        t.prompter.Clear();
        t.Select(CNUBOView::Right, {2});
        // The blocking file is still there, so the same question returns; the second Yes now lets
        // the delete go ahead without a snapshot.
        t.prompter.Script({IDYES, IDYES});
        t.Panes().DeleteSelection();
        QCOMPARE(t.prompter.Texts().back(), question);
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 6}));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TestPrinterSnapshots)
#include "TestPrinterSnapshots.moc"
