// The confirmation before a list import: the table redraws in the encoding chosen, OK confirms the
// plan on show, a cancelled import changes nothing, another encoding comes from the first read.

#include "lists/ListCommand.h" // before Qt, whose keyword "slots" the list results use as a name

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "PaneTestEnv.h"
#include "app/CommandIds.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "view/CListImportDialog.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// WriteOnly truncates, so a second call on the same path replaces the old content. The file is
// closed when the helper returns, so the bytes are on disk before the caller reads them. A failed
// QVERIFY leaves only this helper; the test that called it runs on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The first two tests drive the dialog directly, without running it modally, and hand it plans and
// a reread callback. The last goes through the list command, with a confirmer callback standing
// where the user would answer.
class TestListImportDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choosingAnEncodingRedrawsThePreview()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("u.csv"));
        WriteFile(path, QStringLiteral("1,東京都\r\n2,大阪\r\n3,x\r\n").toUtf8());
        const std::string file = QFile::encodeName(path).toStdString();
        int rereads = 0;
        // The callback captures file and rereads by reference, so both are declared before the
        // dialog and outlive it. It reads the path anew each time, which the missing-file step
        // below depends on.
        CListImportDialog dialog(DATAKIND_ADDRESS, PrepareListImport(DATAKIND_ADDRESS, file),
                                 [&](ListEncoding encoding) {
                                     ++rereads;
                                     return PrepareListImport(DATAKIND_ADDRESS, file, encoding);
                                 });
        auto *table = dialog.findChild<QTableWidget *>();
        auto *encoding = dialog.findChild<QComboBox *>();
        QVERIFY(table && encoding && encoding->isEnabled());
        QCOMPARE(table->rowCount(), 3);
        // The second CSV field is shown in table column 2, so this cell follows the encoding.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("東京都"));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));

        // The combo box signals the change synchronously, so the reread and the redraw can be
        // checked on the next line. A count of 1 also shows that building the dialog did not call
        // the callback.
        encoding->setCurrentIndex(1); // Shift_JIS
        QCOMPARE(rereads, 1);
        QVERIFY(!dialog.Plan().preview.IsUtf8());
        QVERIFY(table->item(0, 2)->text() != QStringLiteral("東京都"));
        encoding->setCurrentIndex(0);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("東京都"));
        QVERIFY(dialog.Plan().preview.IsUtf8());
        // A file gone since it was chosen: the dialog says so and cannot import.
        auto *ok = dialog.findChild<QDialogButtonBox *>()->buttons().front();
        QVERIFY(ok->isEnabled());
        QVERIFY(QFile::remove(path));
        // This must be an index other than the current 0: setting the same index again emits no
        // change, and the missing file would go unnoticed.
        encoding->setCurrentIndex(2);
        QVERIFY(!ok->isEnabled());
        bool told = false;
        // The message may be in any label, so all are searched for the exact text.
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            told = told || label->text() == QStringLiteral("読み込みができませんでした。");
        QVERIFY(told);
        encoding->setCurrentIndex(0);
        // Every control can be found by a screen reader.
        QVERIFY(!encoding->accessibleName().isEmpty() && !table->accessibleName().isEmpty());
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            QVERIFY2(!label->accessibleName().isEmpty() || !label->text().isEmpty(),
                     "a label without a name");
    }

    void aSpreadsheetHasNoEncodingToChoose()
    {
        // A hand-built plan is enough here: no file is read, and the preview stays empty.
        ListImportPlan plan;
        plan.ok = true;
        plan.spreadsheet = true;
        CListImportDialog dialog(DATAKIND_NAME, std::move(plan),
                                 [](ListEncoding) { return ListImportPlan{}; });
        QVERIFY(!dialog.findChild<QComboBox *>()->isEnabled());
    }

    void theImportStoresThePlanConfirmedOrNothing()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        const QString csv = t.env.Path(QStringLiteral("in.csv"));
        WriteFile(csv, QStringLiteral("1,東京\r\n2,b\r\n").toUtf8());
        t.view->SelectKind(DATAKIND_ADDRESS);
        // ImportList is given a kind and a path but no side, so the pane is chosen beforehand; the
        // checks below look at the left one.
        t.view->ActivateSide(CNUBOView::Left);
        int shown = 0;
        t.commands->Lists().SetImportConfirmer(
            [&](int, ListImportPlan &plan, const CListCommands::ImportReread &) {
                shown += int(plan.preview.Rows().size());
                return false;
            });
        t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
        // Two rows prove the confirmer was really asked, once. Without this, the empty pane below
        // could also mean that the import never got that far.
        QCOMPARE(shown, 2);
        QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS).empty());
        QVERIFY(!t.Left().bModified);
        QVERIFY(t.prompter.Texts().empty());

        // The user switched to Shift_JIS before OK: the slots hold that reading, not the detected one.
        std::string confirmed;
        t.commands->Lists().SetImportConfirmer(
            [&](int, ListImportPlan &plan, const CListCommands::ImportReread &reread) {
                // The plan is passed by reference, so assigning to it replaces what gets stored
                // once the confirmer returns true.
                plan = reread(ListEncoding::Cp932);
                confirmed = plan.preview.Rows()[0][1].text;
                return true;
            });
        t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QCOMPARE(GetFieldText(*GetEntry(t.Left(), DATAKIND_ADDRESS, 0), 1), confirmed);
        // Guards the comparison above: if both encodings gave the same text, it would pass even
        // with the detected reading stored.
        QVERIFY(Cp932ToUtf8(confirmed) != "東京");

        // Another encoding is decoded from what was read when the file was chosen: a file replaced while
        // the confirmation is open changes nothing in it.
        std::vector<size_t> rows;
        std::vector<std::string> firstFields;
        t.commands->Lists().SetImportConfirmer(
            [&](int, ListImportPlan &plan, const CListCommands::ImportReread &reread) {
                // The replacement has three rows against the original two, so a reread from disk
                // would show up as a count of 3.
                WriteFile(csv, QByteArrayLiteral("9,other\r\n8,c\r\n7,d\r\n"));
                for (const ListEncoding encoding :
                     {ListEncoding::Cp932, ListEncoding::Utf8, ListEncoding::Detect}) {
                    const ListImportPlan again = reread(encoding);
                    // Leaving early keeps rows shorter than three entries, so a failed reread
                    // fails the comparison after the import.
                    if (!again.ok)
                        return false;
                    rows.push_back(again.preview.Rows().size());
                    firstFields.push_back(Cp932ToUtf8(again.preview.Rows()[0][1].text));
                }
                plan = reread(ListEncoding::Utf8);
                return true;
            });
        t.commands->Lists().ImportList(DATAKIND_ADDRESS, csv);
        QCOMPARE(rows, std::vector<size_t>({2, 2, 2}));
        QVERIFY(firstFields[0] != "東京" && firstFields[0] != "ｏｔｈｅｒ");
        QCOMPARE(firstFields[1], std::string("東京"));
        QCOMPARE(firstFields[2], std::string("東京"));
        // Slots 0 and 1 were already filled by the import before. Still only these two are
        // present, and slot 0 now holds the UTF-8 text, so the rows were replaced and not appended
        // as slots 2 and 3.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QCOMPARE(Cp932ToUtf8(GetFieldText(*GetEntry(t.Left(), DATAKIND_ADDRESS, 0), 1)), std::string("東京"));
    }
};

QTEST_MAIN(TestListImportDialog)
#include "TestListImportDialog.moc"
