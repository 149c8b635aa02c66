// The glyph editor as the program opens it with the "外字編集" button, used the way a user does: a
// dot drawn on one size is stored after the user has walked back over the sizes and ended with OK.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../view/PaneTestEnv.h"
#include "GuiGlyphTestUtil.h"
#include "app/CommandIds.h"
#include "controls/CNUBOButton.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEndDialog.h"
#include "glyph/CGlyphListBox.h"
#include "glyph/CInputHiraDialog.h"
#include "model/Cp932Codec.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Clicks "外字編集" and runs steps in the editor while it runs modally; an editor that the steps
// leave open is closed without saving.
void RunEditor(CNUBOView &view, const std::function<void(CGlyphDialog &)> &steps)
{
    bool ran = false;
    QObject guard; // drops the pending step if the editor never opens
    QTimer::singleShot(0, &guard, [&]() {
        auto *editor = qobject_cast<CGlyphDialog *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        ran = true;
        steps(*editor);
        if (editor->isVisible())
            editor->done(QDialog::Rejected);
    });
    QTest::mouseClick(view.Button(IDC_GLYPH_EDIT), Qt::LeftButton);
    QVERIFY2(ran, "the glyph editor did not open");
}

} // namespace

class TestGlyphEditorInProgram : public QObject {
    Q_OBJECT

private slots:
    void aDotOnTheSecondSizeIsStoredAfterGoingBack()
    {
        PaneTestEnv t;
        QVERIFY(t.Start());
        // Slot 4 of the left document: a dot in the corner of every size, read "ほし".
        std::array<CGlyph, kGlyphSizeCount> glyphs;
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            glyphs[size_t(i)] = Blank(kGlyphSizes[i]);
            glyphs[size_t(i)].SetDot(0, 0);
        }
        QVERIFY(BuildGlyphEntry(*GetEntry(t.Left(), DATAKIND_GLYPH, 4), glyphs, Utf8ToCp932("ほし").bytes));
        QTest::mouseClick(t.view->Button(IDC_KIND_GLYPH), Qt::LeftButton);
        CNUBOListBox *list = t.view->List(CNUBOView::Left);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QCOMPARE(list->CaretIndex(), 4);

        RunEditor(*t.view, [](CGlyphDialog &editor) {
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton); // 24x24
            Click(*editor.Canvas(), 5, 7);
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton); // 30x30
            QTest::mouseClick(editor.BackButton(), Qt::LeftButton); // 24x24
            QTest::mouseClick(editor.BackButton(), Qt::LeftButton); // 16x16
            QCOMPARE(editor.SizeList()->currentRow(), 0);

            // On through every size; after the last, the reading is kept as it was and confirmed.
            while (editor.SizeList()->currentRow() < editor.SizeList()->count() - 1)
                QTest::mouseClick(editor.NextButton(), Qt::LeftButton);
            QTimer::singleShot(0, &editor, []() {
                auto *input = qobject_cast<CInputHiraDialog *>(QApplication::activeModalWidget());
                if (!input)
                    return;
                QTimer::singleShot(0, input, []() {
                    if (auto *end = qobject_cast<CGlyphEndDialog *>(QApplication::activeModalWidget()))
                        QTest::mouseClick(end->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
                });
                QTest::mouseClick(input->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
            });
            QTest::mouseClick(editor.NextButton(), Qt::LeftButton);
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        });

        const MEMORYENTRY *entry = GetEntry(t.Left(), DATAKIND_GLYPH, 4);
        CGlyph stored = Blank(24);
        QVERIFY(stored.LoadStoredBlock(entry->Payload(), 24, 24));
        QVERIFY(stored.GetDot(5, 7));
        QVERIFY(stored.GetDot(0, 0));
        QVERIFY(t.Left().bModified);
    }
};

QTEST_MAIN(TestGlyphEditorInProgram)
#include "TestGlyphEditorInProgram.moc"
