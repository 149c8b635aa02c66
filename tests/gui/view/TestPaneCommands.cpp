// The commands that move entries, driven through the main window against the emulated printer: the
// printer's memory and the panes are checked afterwards. Also the glyph editor on a printer pane and
// the progress and overwrite dialogs.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include "PaneTestEnv.h"
#include "app/CommandIds.h"
#include "app/StringTable.h"
#include "glyph/CGlyph.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEditCtrl.h"
#include "link/CComMsg.h"
#include "link/COverwriteDlg.h"
#include "link/COverwriteDlg1.h"
#include "link/CPrinterLink.h"
#include "model/Cp932Codec.h"
#include "view/CGlyphBridge.h"
#include "view/PaneClipboard.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Answers the "上書き確認" dialogs from a list, recording each question.
struct ManyAnswers {
    explicit ManyAnswers(std::vector<int> given) : answers(std::move(given)) {}
    std::vector<int> answers;
    // Both the index of the next answer and the number of answers handed out. A question put after
    // the list has run out does not raise it.
    int asked = 0;
    CPaneCommands::ManyAsker Asker()
    {
        // The lambda keeps a pointer to this object, so the object must stay where it is for as
        // long as the commands may still ask.
        return [this](const std::string &, bool) {
            // Past the end of the list the answer is 3, the value that Escape gives in
            // overwriteDialogsAnswer below.
            return asked < static_cast<int>(answers.size()) ? answers[static_cast<size_t>(asked++)] : 3;
        };
    }
};

// A glyph entry with one dot at (x, 0) in every size.
void PutGlyph(MEMORYIMAGE &image, int slot, int x)
{
    std::array<CGlyph, kGlyphSizeCount> glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        glyphs[static_cast<size_t>(i)].SetSize(kGlyphSizes[i], kGlyphSizes[i]);
        glyphs[static_cast<size_t>(i)].Clear();
        glyphs[static_cast<size_t>(i)].SetDot(x, 0);
    }
    // QVERIFY leaves only this helper when it fails: the test is marked as failed, but the calling
    // test function runs on.
    QVERIFY(BuildGlyphEntry(*GetEntry(image, DATAKIND_GLYPH, slot), glyphs, "\x82\xa0"));
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name. The pane tests share no members: each builds its own PaneTestEnv. The usual order is
// to seed the printer, start, read the kind into the right pane, select rows or place the caret,
// script the answers, and only then run the command, because the command asks its questions while
// it runs. Slots are counted from 0 in the code and from 1 in the texts shown to the user.
class TestPaneCommands : public QObject {
    Q_OBJECT
private slots:
    void transferToPrinterHarmonisesGroupNames()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        // Both sides use number 2 for the group but name it differently, kA on the printer and kB
        // in the left pane. That clash is what the transfer has to settle.
        PutAddress(seed, 3, kA, 2, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({3}));
        PutAddress(t.Left(), 0, kB, 2, kB);
        // PutAddress writes straight into the image, so the list is filled again before a row in
        // it can be selected.
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0});
        t.prompter.Script({IDYES});
        t.Panes().Transfer();

        QCOMPARE(t.prompter.Texts().front(), LoadString(4203));
        // The checks read the printer's own memory as well as the pane, because the two are
        // expected to differ here: slot 3 keeps kA on the printer while the pane shows kB.
        const auto printer = t.Printer();
        QCOMPARE(PresentSlots(*printer, DATAKIND_ADDRESS), std::vector<int>({0, 3}));
        QCOMPARE(GroupNameOf(*printer, DATAKIND_ADDRESS, 3), kA);  // the printer is not changed
        QCOMPARE(GroupNameOf(t.Right(), DATAKIND_ADDRESS, 3), kB); // the pane shows the written name
    }

    // Slot 0 is free on the printer and slots 1 and 2 hold kA, so at most two questions can come
    // up for the three kC entries. One "all" covers both. "No, then yes" keeps kA in slot 1 and
    // replaces slot 2. "Cancel" at the first question leaves slots 1 and 2 alone, yet slot 0 is
    // still written.
    void overwriteAnswersOnThePrinter_data()
    {
        QTest::addColumn<std::vector<int>>("answers");
        QTest::addColumn<std::vector<std::string>>("names");
        QTest::addColumn<int>("asked");
        QTest::addRow("all") << std::vector<int>{OVERWRITE_ALL} << std::vector<std::string>{kC, kC, kC} << 1;
        QTest::addRow("no, then yes")
            << std::vector<int>{OVERWRITE_SKIP, OVERWRITE_YES} << std::vector<std::string>{kC, kA, kC} << 2;
        QTest::addRow("cancel") << std::vector<int>{OVERWRITE_CANCEL} << std::vector<std::string>{kC, kA, kA}
                                << 1;
    }
    void overwriteAnswersOnThePrinter()
    {
        QFETCH(std::vector<int>, answers);
        QFETCH(std::vector<std::string>, names);
        QFETCH(int, asked);
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 1, kA);
        PutAddress(seed, 2, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        for (int i = 0; i < 3; ++i)
            PutAddress(t.Left(), i, kC);
        t.view->FillLeftList(0);
        ManyAnswers many{answers};
        t.Panes().SetManyAsker(many.Asker());
        t.Select(CNUBOView::Left, {0, 1, 2});
        // This Yes goes to the question about the transfer itself. The overwrite questions go to
        // the asker set above, so they use up none of the prompter's answers.
        t.prompter.Script({IDYES});
        t.Panes().Transfer();
        QCOMPARE(many.asked, asked);
        const auto printer = t.Printer();
        for (int i = 0; i < 3; ++i)
            QVERIFY(NameOf(*printer, i).find(names[static_cast<size_t>(i)]) != std::string::npos);
    }

    void transferAllWithMemoryFullGreysWhatDidNotFit()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        for (int i = 0; i < 5; ++i)
            PutAddress(t.Left(), i, kA);
        // The memory size is derived from a real entry, so the test does not depend on how long an
        // address entry is. The spare half entry makes the limit fall inside the fourth one: with
        // a length of 40 the printer gets 140 bytes, three entries take 120 and a fourth would
        // need 160.
        const int length = GetEntry(t.Left(), DATAKIND_ADDRESS, 0)->nLength;
        t.PrinterIni(QByteArray("[Printer]\nMemorySize=") + QByteArray::number(length * 3 + length / 2) +
                     "\n");
        t.ReadPrinter(DATAKIND_ADDRESS);
        t.view->FillLeftList(0);
        t.view->ActivateSide(CNUBOView::Left);
        t.prompter.Script({IDYES});
        t.Panes().TransferAll();
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 1, 2}));
        QCOMPARE(t.app->State().m_nUsableCount[DATAKIND_ADDRESS], 3);
        // Bit 0 of the item data tells whether the row is usable. Rows 2 and 3 lie on either side
        // of the limit, so an error of one in the count would show here.
        QCOMPARE(t.view->List(CNUBOView::Left)->ItemData(2) & 1, 1);
        QCOMPARE(t.view->List(CNUBOView::Left)->ItemData(3) & 1, 0); // did not fit: grey
        QCOMPARE(t.prompter.Texts().back(), LoadString(33004));
    }

    void printerDeletionsGoLastSlotFirst()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        for (int slot : {2, 6, 8})
            PutAddress(seed, slot, kA);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        // The second deletion of the batch is refused: with 9, 7, 3 only number 9 is gone. The session
        // reads the kind first (four directory and three entry exchanges).
        t.PrinterIni("[Fault]\nExchange=9\nResultA=255\n");
        // The seven reading exchanges come first, so the first deletion is exchange 8 and the
        // second, which the fault hits, is exchange 9. Slot 8 is gone by then and slots 2 and 6
        // remain. Deleting in ascending order would instead have removed slot 2 and left 6 and 8.
        t.Select(CNUBOView::Right, {2, 6, 8});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        QCOMPARE(t.prompter.Texts().front(), LoadString(4206));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({2, 6}));
    }

    void deleteOnFilePaneMarksItModified()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 4, kA);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {4});
        t.prompter.Script({IDYES});
        t.Panes().DeleteSelection();
        // A file pane asks with text 4205, where the deletion on the printer above asks with 4206.
        QCOMPARE(t.prompter.Texts().front(), LoadString(4205));
        QVERIFY(!IsPresent(t.Left(), DATAKIND_ADDRESS, 4));
        QVERIFY(t.Left().bModified);
    }

    void copyBlockAndPasteAtTheLastSlots()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 4, kA);
        const int length = GetEntry(t.Left(), DATAKIND_ADDRESS, 4)->nLength;
        t.view->FillLeftList(0);
        // Slot 2 is empty and slot 4 is used. An empty row is copied as a record of its own, which
        // keeps the distance between the slots when they are pasted.
        t.Select(CNUBOView::Left, {2, 4});
        t.Panes().CopySelection();
        const QByteArray block =
            QApplication::clipboard()->mimeData()->data(PaneClipMimeType(DATAKIND_ADDRESS));
        // Four bytes hold the record count, lowest byte first, and each record has a header of 10
        // bytes. Only the used slot adds data after its header.
        QCOMPARE(block.size(), 4 + 10 + 10 + length);
        QCOMPARE(block[0], char(2));

        // Caret on slot 99: slots 99 and 100.
        t.Caret(CNUBOView::Right, 98);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        // In these tests 217 asks about copying one slot, 218 about copying several, 219 about
        // moving one and 220 about moving several. The inserted text gives the direction: 4207
        // from right to left, 4208 from left to right, 4209 within one pane. The number is that of
        // the first target slot.
        QCOMPARE(t.prompter.Texts().front(), FormatString(218, {LoadString(4208), "９９"}));
        // The empty record lands on index 98 and the used one on index 99, so only 99 is present.
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({99}));
        // The printer was never read in this test, so the right pane behaves as a file pane and
        // takes the modified mark.
        QVERIFY(t.Right().bModified);

        // Caret on slot 100: only the first record, an empty one, which empties the used slot.
        t.prompter.Clear();
        t.Caret(CNUBOView::Right, 99);
        t.prompter.Script({IDYES, IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts().front(), FormatString(217, {LoadString(4208), "１００"}));
        QCOMPARE(t.prompter.Texts().size(), size_t(2)); // and the overwrite question
        QVERIFY(PresentSlots(t.Right(), DATAKIND_ADDRESS).empty());
    }

    void cutAndPasteOntoTheCutSlotsKeepsThem()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        PutAddress(t.Left(), 1, kB);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0, 1});
        t.Panes().CutSelection();
        // Cutting only notes the slots. The entries stay in the pane until a paste has put them
        // somewhere.
        QCOMPARE(t.Panes().CutList(), std::vector<int>({0, 1}));
        ManyAnswers many({OVERWRITE_ALL});
        t.Panes().SetManyAsker(many.Asker());
        t.Caret(CNUBOView::Left, 0);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts().front(), FormatString(220, {LoadString(4209), "１"}));
        // Sources and targets are the same slots here. Removing the sources after the paste would
        // delete what had just been written, so a source that is also a target must be left out of
        // the removal.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        QVERIFY(t.Panes().CutList().empty());
    }

    void moveRemovesOnlyTheSourcesThatArrived()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 3, kA);
        PutAddress(t.Left(), 5, kB);
        // The cut records aim at slots 20 and 21. Only 20 is in use, so the single answer, skip,
        // concerns the record from slot 3.
        PutAddress(t.Right(), 20, kC);
        t.view->FillLeftList(0);
        t.view->FillRightList(0);
        t.Select(CNUBOView::Left, {3, 5});
        t.Panes().CutSelection();
        ManyAnswers many({OVERWRITE_SKIP});
        t.Panes().SetManyAsker(many.Asker());
        t.Caret(CNUBOView::Right, 20);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({20, 21}));
        QVERIFY(NameOf(t.Right(), 20).find(kC) != std::string::npos);
        // The first record was skipped: its source stays; the second arrived: its source goes.
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({3}));
    }

    void overlappingMoveOnThePrinterStoppedPartWayLosesNoEntry()
    {
        // Ａ Ｂ Ｃ in 1-3 and Ｄ in 5, rows 1-3 moved onto 3: only slot 5 is asked for. The printer
        // refuses the second write of the batch; the entries written so far must each have left a
        // copy behind, so every one of Ａ Ｂ Ｃ is still on the printer.
        const std::string kD = "\x82\x63";
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 0, kA);
        PutAddress(seed, 1, kB);
        PutAddress(seed, 2, kC);
        PutAddress(seed, 4, kD);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        // The targets are slots 2, 3 and 4, so slot 2 is both a source and a target. If Ａ were
        // written there before Ｃ had reached slot 4, the printer would lose its only copy of Ｃ.
        // The writes must therefore start at the far end of the overlap.
        t.Select(CNUBOView::Right, {0, 1, 2});
        t.Panes().CutSelection();
        std::vector<std::string> asked;
        // The question comes before anything is sent: the fault set while it is open hits the batch.
        t.Panes().SetManyAsker([&t, &asked](const std::string &message, bool) {
            asked.push_back(message);
            t.PrinterIni("[Fault]\nExchange=4\nResultA=255\n");
            return int(OVERWRITE_YES);
        });
        t.Caret(CNUBOView::Right, 2);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        // Slot 2 is in use as well, but its entry is itself being moved away, so overwriting it is
        // no loss and needs no question. Only Ｄ, number 5, would really be replaced.
        QCOMPARE(asked, std::vector<std::string>({OverwriteQuestionText(5)}));
        t.PrinterIni("");
        const auto printer = t.Printer();
        // Ｄ is not looked for: the Yes above allowed it to be overwritten. The slots are left open
        // too, since a batch that stopped half way may leave an entry in its old place, its new
        // place or both.
        for (const std::string &name : {kA, kB, kC}) {
            bool found = false;
            for (int slot : PresentSlots(*printer, DATAKIND_ADDRESS))
                found = found || NameOf(*printer, slot).find(name) != std::string::npos;
            QVERIFY2(found, "an entry moved on the printer is gone");
        }
    }

    // Ａ Ｂ Ｃ in the last three slots but one, moved onto the last slot but one of the same list: Ｃ
    // has no slot to go to and stays, so Ａ (aimed at Ｃ's slot) stays too; only Ｂ moves. Nothing is
    // asked and every entry is still there, in a file pane and on the printer.
    void aMoveThatRunsPastTheLastSlotKeepsEveryEntry_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addRow("file pane") << false;
        QTest::addRow("printer pane") << true;
    }
    void aMoveThatRunsPastTheLastSlotKeepsEveryEntry()
    {
        QFETCH(bool, printer);
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 96, kA);
        PutAddress(seed, 97, kB);
        PutAddress(seed, 98, kC);
        if (printer)
            t.SeedPrinter(seed);
        QVERIFY(t.Start());
        const CNUBOView::Side side = printer ? CNUBOView::Right : CNUBOView::Left;
        if (printer) {
            t.ReadPrinter(DATAKIND_ADDRESS);
        } else {
            t.view->SelectKind(DATAKIND_ADDRESS);
            // Copying from the same seed image gives the file pane exactly the entries that the
            // printer row starts with, so one set of checks serves both rows.
            for (int slot : {96, 97, 98})
                CopyEntry(t.Left(), DATAKIND_ADDRESS, slot, *GetEntry(seed, DATAKIND_ADDRESS, slot));
            t.view->FillLeftList(0);
        }
        // The targets would be 98, 99 and 100, but 99 is the last slot.
        t.Select(side, {96, 97, 98});
        t.Panes().CutSelection();
        ManyAnswers many({});
        t.Panes().SetManyAsker(many.Asker());
        t.Caret(side, 98);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts().size(), size_t(1)); // the move question only
        QCOMPARE(many.asked, 0);
        // The printer's image has to be held in a named variable, because the reference below
        // points into it. In the file pane row it stays null and is not dereferenced.
        const std::unique_ptr<MEMORYIMAGE> now = printer ? t.Printer() : nullptr;
        const MEMORYIMAGE &after = printer ? *now : t.Left();
        QCOMPARE(PresentSlots(after, DATAKIND_ADDRESS), std::vector<int>({96, 98, 99}));
        QVERIFY(NameOf(after, 96).find(kA) != std::string::npos);
        QVERIFY(NameOf(after, 98).find(kC) != std::string::npos);
        QVERIFY(NameOf(after, 99).find(kB) != std::string::npos);
    }

    // A cut whose paste wrote nothing (the printer busy) stays a cut: trying again moves the entries
    // instead of copying them.
    void aCutWhosePasteReachedNothingStaysACut()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 0, kA);
        PutAddress(seed, 1, kB);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        t.Select(CNUBOView::Right, {0, 1});
        t.Panes().CutSelection();
        // Set after the cut and before the paste, so the cut itself succeeds and only the writing
        // meets a busy printer.
        t.PrinterIni("[Printer]\nStatus=1\n");
        t.Caret(CNUBOView::Right, 4);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        // Nothing was written, so nothing may be removed either: a source goes only once its copy
        // has arrived.
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({0, 1}));
        t.PrinterIni("");
        t.prompter.Clear();
        t.Caret(CNUBOView::Right, 4);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        // Text 220 instead of 218 shows that the second attempt still counts as a move. The result
        // below confirms it, as slots 0 and 1 are gone.
        QCOMPARE(t.prompter.Texts().front(), FormatString(220, {LoadString(4209), "５"}));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({4, 5}));
    }

    // Another program put other data into a printer slot after the pane was read: deleting that slot,
    // or moving it elsewhere, leaves the other data where it is and says so.
    void aPrinterSlotChangedSinceIsNotDeleted_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addRow("delete") << false;
        QTest::addRow("move") << true;
    }
    void aPrinterSlotChangedSinceIsNotDeleted()
    {
        QFETCH(bool, move);
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 0, kA);
        PutAddress(seed, 1, kB);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        t.Select(CNUBOView::Right, {0, 1});
        if (move)
            t.Panes().CutSelection();
        // Slot 0 gets the same entry as before and slot 1 a different one, while the pane still
        // shows kB there. The command has to compare with the printer's present contents, as the
        // pane alone cannot reveal the change.
        MEMORYIMAGE later;
        PutAddress(later, 0, kA);
        PutAddress(later, 1, kC);
        t.SeedPrinter(later);
        t.prompter.Clear();
        t.prompter.Script({IDYES});
        if (move) {
            t.Caret(CNUBOView::Right, 7);
            t.Panes().PasteClipboard();
        } else {
            t.Panes().DeleteSelection();
        }
        // Only number 2, index 1, is reported. Slot 0 still matched what the pane had shown and
        // was deleted.
        QCOMPARE(t.prompter.Texts().back(), FormatString(5150, {"２"}));
        const auto printer = t.Printer();
        QVERIFY(NameOf(*printer, 1).find(kC) != std::string::npos);
        QVERIFY(!IsPresent(*printer, DATAKIND_ADDRESS, 0));
        // In the move both cut records arrive, at 7 and 8, even though the source in slot 1 has to
        // stay. One refused removal does not undo the paste.
        QCOMPARE(PresentSlots(*printer, DATAKIND_ADDRESS),
                 move ? std::vector<int>({1, 7, 8}) : std::vector<int>({1}));
    }

    void moveFromThePrinterHappensOnce()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutAddress(seed, 2, kA);
        // This entry is not selected. It must still be on the printer after both pastes.
        PutAddress(seed, 5, kB);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        t.Select(CNUBOView::Right, {2});
        t.Panes().CutSelection();
        t.Caret(CNUBOView::Left, 10);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts().front(), FormatString(219, {LoadString(4207), "１１"}));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({5}));
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({10}));
        // Emptying the cut list is what turns the next paste into a copy. The clipboard still
        // holds the same record, and a list left standing would make that paste remove slot 2 of
        // the printer again, whatever it held by then.
        QVERIFY(t.Panes().CutList().empty());

        // Pasting the same data again is a copy: the printer keeps its slots.
        t.prompter.Clear();
        t.Caret(CNUBOView::Left, 11);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        QCOMPARE(t.prompter.Texts().front(), FormatString(217, {LoadString(4207), "１２"}));
        QCOMPARE(PresentSlots(*t.Printer(), DATAKIND_ADDRESS), std::vector<int>({5}));
        QCOMPARE(PresentSlots(t.Left(), DATAKIND_ADDRESS), std::vector<int>({10, 11}));
    }

    void pasteOntoThePrinterAtTheCaret()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_ADDRESS);
        PutAddress(t.Left(), 0, kA);
        PutAddress(t.Left(), 1, kB);
        t.view->FillLeftList(0);
        t.Select(CNUBOView::Left, {0, 1});
        t.Panes().CopySelection();
        t.Caret(CNUBOView::Right, 40);
        t.prompter.Script({IDYES});
        t.Panes().PasteClipboard();
        const auto printer = t.Printer();
        QCOMPARE(PresentSlots(*printer, DATAKIND_ADDRESS), std::vector<int>({40, 41}));
        // The pane must show the new entries as well as the printer, without the test reading the
        // printer again.
        QCOMPARE(PresentSlots(t.Right(), DATAKIND_ADDRESS), std::vector<int>({40, 41}));
        QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS) == std::vector<int>({0, 1})); // a copy
    }

    void damagedClipboardBlockIsRefusedWhole()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_ADDRESS);
        // Two records announced: the first is whole, the second claims 100 bytes where 3 follow.
        Bytes block = {2,    0, 0, 0, 1, 0, 0, 0,   0, 0, 2, 0, 0, 0, 0x82,
                       0x60, 1, 0, 0, 0, 0, 0, 100, 0, 0, 0, 1, 2, 3};
        t.Caret(CNUBOView::Left, 0);
        // The block is handed over directly, without the clipboard. The refusal has to be the only
        // message: the block is checked before any question is put, and the valid first record is
        // not stored.
        t.Panes().PasteRecords(block);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(4210)}));
        QVERIFY(PresentSlots(t.Left(), DATAKIND_ADDRESS).empty());
        QVERIFY(!t.Left().bModified);

        std::vector<PaneClipRecord> records;
        // 26 bytes are the count (4), the whole first record (12) and the second header (10), so
        // the cut falls exactly where the announced data should begin.
        block.resize(26);
        QVERIFY(!ParsePaneClipBlock(block, records));
        // The count reads 0x7FFFFFFF, but the bytes after it are enough for one empty record only.
        // The parser must not rely on the announced count, and it must leave no records behind
        // when it fails.
        const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QVERIFY(!ParsePaneClipBlock(huge, records));
        QVERIFY(records.empty());
    }

    void nameEntryIsNeverOverwrittenByATransfer()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.view->SelectKind(DATAKIND_NAME);
        QVERIFY(BuildNameEntry(*GetEntry(t.Left(), DATAKIND_NAME, 0), {kA, "", "", ""}));
        QVERIFY(BuildNameEntry(*GetEntry(t.Right(), DATAKIND_NAME, 0), {kB, "", "", ""}));
        t.view->FillLeftList(0);
        t.view->FillRightList(0);
        t.Select(CNUBOView::Left, {0});
        t.prompter.Script({IDYES});
        t.Panes().Transfer();
        // The Yes to the transfer does not extend to name entries. The text is the one that
        // COverwriteDlg1 shows, as checked in overwriteDialogsAnswer.
        QCOMPARE(t.prompter.Texts().back(), LoadString(33012));
        QVERIFY(std::string(GetEntry(t.Right(), DATAKIND_NAME, 0)->Payload().begin(),
                            GetEntry(t.Right(), DATAKIND_NAME, 0)->Payload().end())
                    .find(kB) != std::string::npos);
    }

    void glyphEditorOnPrinterWritesOnlyThatSlot()
    {
        PaneTestEnv t;
        MEMORYIMAGE seed;
        PutGlyph(seed, 0, 1);
        PutGlyph(seed, 2, 1);
        t.SeedPrinter(seed);
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_GLYPH);
        // The pane's copy of slot 1 differs from the printer's: it must not be sent.
        PutGlyph(t.Right(), 0, 5);
        t.Caret(CNUBOView::Right, 2);
        // The runner takes the place of the editor's usual run: it works the dialog from code and
        // returns its result, so the test does not wait for a user.
        t.commands->Glyphs().SetEditorRunner([](CGlyphDialog &dialog) {
            dialog.show();
            // QVERIFY returns without a value when it fails, which a lambda returning an int does
            // not allow. The inner lambda returns nothing and takes that return.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&dialog)); }();
            QTest::mouseClick(dialog.Canvas(), Qt::LeftButton, {}, dialog.Canvas()->DotRect(7, 7).center());
            // Set before the steps below, so that a request for the reading is answered at once
            // and opens no window.
            dialog.SetReadingAsker(
                [](QWidget *, const std::string &) { return std::optional<std::string>("\x82\xa2"); });
            // One step for each glyph size, ending early if the dialog closes. The bound keeps the
            // test from looping for ever if it stays open.
            for (int i = 0; i < kGlyphSizeCount && dialog.isVisible(); ++i)
                dialog.OnNext();
            return dialog.result();
        });
        t.view->RunCommand(IDC_GLYPH_EDIT);

        const auto printer = t.Printer();
        QCOMPARE(PresentSlots(*printer, DATAKIND_GLYPH), std::vector<int>({0, 2}));
        CGlyph g;
        g.SetSize(16, 16);
        const PayloadView edited = GetEntry(*printer, DATAKIND_GLYPH, 2)->Payload();
        QVERIFY(g.LoadStoredBlock(edited, 16, 16));
        QVERIFY(g.GetDot(7, 7));
        QVERIFY(g.LoadStoredBlock(GetEntry(*printer, DATAKIND_GLYPH, 0)->Payload(), 16, 16));
        // The dot at 1 comes from the seed and the one at 5 from the altered pane. Sending the
        // whole pane instead of the edited slot would have put 5 on the printer.
        QVERIFY(g.GetDot(1, 0) && !g.GetDot(5, 0));
        QVERIFY(t.prompter.Texts().empty()); // no overwrite question
        // The pane was read back: slot 1 shows the printer's glyph again.
        QVERIFY(std::equal(GetEntry(t.Right(), DATAKIND_GLYPH, 0)->Payload().begin(),
                           GetEntry(t.Right(), DATAKIND_GLYPH, 0)->Payload().end(),
                           GetEntry(*printer, DATAKIND_GLYPH, 0)->Payload().begin()));
    }

    void glyphEditorReportsAPrinterItCannotReach()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        t.ReadPrinter(DATAKIND_GLYPH);
        t.prompter.Clear();
        // Switched off only after the pane was read, so the editor opens on a printer pane and the
        // failure comes when the glyph is to be stored.
        t.env.SwitchOff(PaneTestEnv::kPrinter);
        t.Caret(CNUBOView::Right, 0);
        t.commands->Glyphs().SetEditorRunner([](CGlyphDialog &dialog) {
            dialog.show();
            QTest::mouseClick(dialog.Canvas(), Qt::LeftButton, {}, dialog.Canvas()->DotRect(1, 1).center());
            dialog.SetReadingAsker(
                [](QWidget *, const std::string &) { return std::optional<std::string>("\x82\xa2"); });
            for (int i = 0; i < kGlyphSizeCount && dialog.isVisible(); ++i)
                dialog.OnNext();
            return dialog.result();
        });
        t.view->RunCommand(IDC_GLYPH_EDIT);
        QCOMPARE(t.prompter.Texts(), std::vector<std::string>({LoadString(33002)}));
        // The pane does not show a glyph that the printer never received.
        QVERIFY(!IsPresent(t.Right(), DATAKIND_GLYPH, 0));
    }

    void overwriteDialogsAnswer()
    {
        // The results do not follow the button numbers: button 2 gives 3, the same as Escape,
        // while 3 and 4 give 1 and 2.
        const struct {
            int button;
            int result;
        } cases[] = {{1, 0}, {3, 1}, {4, 2}, {2, 3}};
        for (const auto &c : cases) {
            COverwriteDlg dialog;
            dialog.m_strMessage = QStringLiteral("x");
            // Run() does not return until the dialog is answered, so the click is queued
            // beforehand and is delivered once the dialog's event loop runs.
            QTimer::singleShot(0, &dialog, [&]() { dialog.Button(c.button)->click(); });
            QCOMPARE(dialog.Run(), c.result);
        }
        COverwriteDlg escape;
        QTimer::singleShot(0, &escape, [&]() { QTest::keyClick(&escape, Qt::Key_Escape); });
        QCOMPARE(escape.Run(), 3);

        COverwriteDlg1 names;
        QCOMPARE(names.m_strMessage, QString::fromStdString(LoadString(33012)));
        // The variant for names lacks buttons 1 and 3, so the results 0 and 1 cannot be chosen
        // there. What remains is 2 from button 4 and 3 from Escape.
        QVERIFY(names.Button(1) == nullptr && names.Button(3) == nullptr);
        QTimer::singleShot(0, &names, [&]() { names.Button(4)->click(); });
        QCOMPARE(names.Run(), 2);
        // The same dialog runs a second time, so the result 2 of the first run must not carry
        // over.
        QTimer::singleShot(0, &names, [&]() { QTest::keyClick(&names, Qt::Key_Escape); });
        QCOMPARE(names.Run(), 3);
    }

    void progressWindowIgnoresEnterAndEscape()
    {
        CComMsg progress;
        progress.ShowNow();
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        // Two steps out of three leave the work unfinished when the keys arrive, so the window has
        // to stay open.
        progress.SetRange(3);
        progress.Step();
        progress.Step();
        QCOMPARE(progress.GetPos(), 2);
        QTest::keyClick(&progress, Qt::Key_Return);
        QTest::keyClick(&progress, Qt::Key_Escape);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.windowTitle(), QString::fromStdString(LoadString(3301)));
    }
};

// QTEST_MAIN creates the QApplication that the windows and the clipboard need. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPaneCommands)
#include "TestPaneCommands.moc"
