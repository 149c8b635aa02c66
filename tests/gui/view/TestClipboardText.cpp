// Entries on the clipboard as text for other programs, and text from them pasted through the import
// confirmation: onto a file pane as one undo step, onto the printer through a printer batch, refused on
// the kinds that hold no lists, and never in place of the panes' own block.

#include "lists/ListCommand.h" // before Qt, whose keyword "slots" the list results use as a name

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "PaneTestEnv.h"
#include "app/CommandIds.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "view/CListImportDialog.h"
#include "view/PaneClipboard.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Presses OK (or ｷｬﾝｾﾙ) in the import confirmation once it is up; shown gets the slot numbers it shows.
void AnswerConfirmation(bool ok, QStringList *shown = nullptr)
{
    QTimer::singleShot(0, [shown, ok] {
        auto *dialog = dynamic_cast<CListImportDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const auto *table = dialog->findChild<QTableWidget *>();
        for (int r = 0; shown && r < table->rowCount(); ++r)
            *shown << table->item(r, 0)->text();
        ok ? dialog->accept() : dialog->reject();
    });
}

std::string Field(const MEMORYIMAGE &image, int kind, int slot, int field)
{
    return Cp932ToUtf8(GetFieldText(*GetEntry(image, kind, slot), field));
}

const QString kThreeNames = QStringLiteral("山田\t太郎\tやまだ\tたろう\n鈴木\t一郎\n\"佐藤, 花\"\n");

} // namespace

class TestClipboardText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCopyPutsTheEntriesAsTextBesideTheBlock()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        PutAddress(t.Left(), 2, kB);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0, 1, 2});
        t.Panes().Clipboard().CopySelection();
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(PaneClipMimeType(DATAKIND_ADDRESS)));
        QCOMPARE(data->text(), QStringLiteral("\t\t\t\t\tＡ\t\n\t\t\t\t\tＢ\t\n"));
        // The glyph kind has no text form: only the block goes.
        t.view->SelectKind(DATAKIND_GLYPH);
        t.Select(CNUBOView::Left, {0});
        t.Panes().Clipboard().CopySelection();
        QVERIFY(!QApplication::clipboard()->mimeData()->hasText());
    }

    void textIsPastedFromTheCaretAsOneUndoStep()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_NAME);
        t.Caret(CNUBOView::Left, 4);
        QApplication::clipboard()->setText(kThreeNames);
        QVERIFY(t.view->IsCommandEnabled(ID_EDIT_PASTE));

        // Cancelled: nothing changes.
        AnswerConfirmation(false);
        t.Panes().Clipboard().PasteClipboard();
        QVERIFY(PresentSlots(t.Left(), DATAKIND_NAME).empty());

        QStringList shown;
        AnswerConfirmation(true, &shown);
        t.Panes().Clipboard().PasteClipboard();
        QCOMPARE(shown, QStringList({"5", "6", "7"}));
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_NAME), std::vector<int>({4, 5, 6}));
        QCOMPARE(Field(t.Left(), DATAKIND_NAME, 4, 3), std::string("たろう"));
        QCOMPARE(Field(t.Left(), DATAKIND_NAME, 5, 1), std::string("一郎"));
        // A quoted field keeps its comma; the record is one field of a TAB-separated text.
        QCOMPARE(Field(t.Left(), DATAKIND_NAME, 6, 0), std::string("佐藤， 花"));
        QVERIFY(t.Left().bModified);
        QVERIFY(t.prompter.Texts().empty());

        t.view->RunCommand(ID_EDIT_UNDO);
        QVERIFY(PresentSlots(t.Left(), DATAKIND_NAME).empty());
    }

    void thePanesOwnBlockKeepsPriorityAndTextIsRefusedWhereNoListGoes()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA, 2, "\x82\x66"); // a group name no text carries
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0});
        t.Panes().Clipboard().CopySelection();
        t.Caret(CNUBOView::Right, 3);
        t.prompter.Script({IDYES}); // the paste question of the block, not the confirmation of a text
        t.Panes().Clipboard().PasteClipboard();
        QCOMPARE(NameOf(t.Right(), 3), NameOf(t.Left(), 0));

        // A damaged block is refused whole, though text comes with it.
        auto *data = new QMimeData;
        data->setData(PaneClipMimeType(DATAKIND_ADDRESS), QByteArray("\x05\x00\x00\x00", 4));
        data->setText(QStringLiteral("1\t2\n"));
        QApplication::clipboard()->setMimeData(data);
        t.Caret(CNUBOView::Right, 5);
        t.prompter.Clear();
        t.Panes().Clipboard().PasteClipboard();
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(IDS_BAD_CLIP_BLOCK)}));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({3}));

        // Text on the glyph kind, and text that holds no entry.
        for (const auto &[kind, text, message] :
             {std::tuple{DATAKIND_GLYPH, kThreeNames, IDS_PASTE_TEXT_KIND},
              std::tuple{DATAKIND_FILE, kThreeNames, IDS_PASTE_TEXT_KIND},
              std::tuple{DATAKIND_NAME, QStringLiteral(""), IDS_PASTE_TEXT_EMPTY}}) {
            t.view->SelectKind(kind);
            t.Caret(CNUBOView::Left, 0);
            QApplication::clipboard()->setText(text.isEmpty() ? QStringLiteral("\n") : text);
            t.prompter.Clear();
            t.Panes().Clipboard().PasteClipboard();
            QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(message)}));
            QVERIFY(PresentSlots(t.Left(), kind) ==
                    (kind == DATAKIND_ADDRESS ? std::vector<int>{0} : std::vector<int>{}));
        }
    }

    void textOnThePrinterPaneGoesThroughAPrinterBatch()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_NAME);
        t.Caret(CNUBOView::Right, 0);
        QApplication::clipboard()->setText(kThreeNames);
        AnswerConfirmation(true);
        t.Panes().Clipboard().PasteClipboard();
        const auto printer = t.Printer();
        QCOMPARE(PresentSlots(*printer, DATAKIND_NAME), std::vector<int>({0, 1, 2}));
        QCOMPARE(Field(*printer, DATAKIND_NAME, 1, 0), std::string("鈴木"));
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_NAME), std::vector<int>({0, 1, 2}));
        // The printer's memory was kept before the batch wrote.
        QCOMPARE(t.Panes().Snapshots().Store().List().size(), size_t(1));
    }
};

QTEST_MAIN(TestClipboardText)

#include "TestClipboardText.moc"
