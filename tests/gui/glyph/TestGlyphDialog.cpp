// The glyph editor window: the model box and the sizes it offers, "戻る" / "次へ" with the filling of
// blank sizes, the modified state, saving through the host, closing with and without the warning,
// the keyboard, the commands and the layout rule. Set NUBO_SCREENSHOT_DIR to also get a picture of
// the editor (glyph-editor.png).

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "GuiGlyphTestUtil.h"
#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/ScriptedPrompter.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEditCtrl.h"
#include "glyph/CGlyphEndDialog.h"
#include "glyph/CGlyphListBox.h"
#include "glyph/CInputHiraDialog.h"
#include "glyph/IGlyphEditorHost.h"
#include "model/Cp932Codec.h"

#include "../ThemeContrast.h"

using namespace nubo;
using namespace nubo::test;

namespace {

// Drives real CGlyphDialog windows with mouse clicks, keys, commands and resizes, and checks the
// dots, the modified state and what the editor hands to its host. The test object shares one
// FakeHost and one ScriptedPrompter between its tests; the host records what the editor reports,
// and the prompter answers the warnings that would otherwise wait for a user. The settings are
// sent to a temporary folder before anything else, and before each test the host, the prompter and
// the remembered model are reset, so no test sees what an earlier one left.
const std::string kCloseWarning =
    "このまま終了すると、現在描画中の外字データは保存されません。\nよろしいですか？";

// Records what the editor tells its host and lets a test choose the answers. Tests set reply and
// frame before acting and read the other fields afterwards.
class FakeHost : public IGlyphEditorHost {
public:
    // The payload is copied byte by byte into saved, so a test can read it after the entry is
    // gone. It is recorded even when reply is non-zero, so saves counts attempts and not
    // successes.
    uint32_t SaveGlyphFromEditor(const MEMORYENTRY &entry) override
    {
        ++saves;
        const PayloadView p = entry.Payload();
        saved.assign(p.begin(), p.end());
        return reply;
    }
    CCommandTable *FrameCommands() override { return frame; }
    void ShowHelp(unsigned context) override { help.push_back(context); }
    void SetGlyphDialog(CCommandTable *commands) override { registered = commands; }
    void EditorChanged() override { ++changes; }

    // What SaveGlyphFromEditor returns: 0 makes the editor count its dots as saved, while the
    // non-zero 65537 used below leaves it modified.
    uint32_t reply = 0;
    int changes = 0;
    int saves = 0;
    Bytes saved;
    // Command table of the main window, owned by the test that sets it; null means there is no
    // main window to pass commands to.
    CCommandTable *frame = nullptr;
    // The table the editor last registered: its own while it is open, null again once done() has
    // run.
    CCommandTable *registered = nullptr;
    std::vector<unsigned> help;
};

// The mask offers size kGlyphSizes[i] when bit i is set. For example 0x41 has bits 0 and 6, which
// gives 16x16 and 48x48, and 107 is 64 + 32 + 8 + 2 + 1, bits 0, 1, 3, 5 and 6.
ORBELMODELINFO Model(const char *name, int mask)
{
    ORBELMODELINFO m;
    m.strModelName = name;
    m.nGlyphSizes = mask;
    return m;
}

std::vector<QString> ItemTexts(const CGlyphListBox &list)
{
    std::vector<QString> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text());
    return texts;
}

// Writes the model name the editor looks up when it gets its models, so this has to run before
// SetModels(). The temporary QSettings ends with the statement, and a later QSettings in the same
// process sees the value.
void SetRemembered(const QString &value)
{
    QSettings("ZENKOR", "NUBO").setValue(QStringLiteral("Glyph/SelectPrinter"), value);
}

// A smiling face for every standard size.
std::array<CGlyph, kGlyphSizeCount> Faces()
{
    std::array<CGlyph, kGlyphSizeCount> faces;
    for (int i = 0; i < kGlyphSizeCount; ++i) {
        const int n = kGlyphSizes[i];
        CGlyph g = Blank(n);
        g.DrawEllipse(1, 1, n - 2, n - 2);
        // A tenth of the size, but at least 1 so that the eyes do not vanish on small glyphs: 1
        // for 16 dots, 4 for 48.
        const int eye = std::max(1, n / 10);
        g.FillEllipse(n * 3 / 10, n * 3 / 10, n * 3 / 10 + eye, n * 3 / 10 + eye + 1);
        g.FillEllipse(n * 6 / 10, n * 3 / 10, n * 6 / 10 + eye, n * 3 / 10 + eye + 1);
        for (int x = n / 4; x <= n - 1 - n / 4; ++x) {
            // t runs from about -1 at the left corner of the mouth to about 1 at the right, so 1 -
            // t * t is largest in the middle. As y grows downwards, the middle hangs lower and the
            // mouth smiles: for 16 dots x = 4 gives t = -0.875 and y = 10, while x = 7 gives y =
            // 11.
            const double t = (x - (n - 1) / 2.0) / (n / 4.0);
            const int y = int(n * 0.62 + (1 - t * t) * n * 0.12);
            g.DrawLine(x, y, x, y, 2);
        }
        faces[size_t(i)] = g;
    }
    return faces;
}

} // namespace

class TestGlyphDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_profileDir;
    // Each dialog keeps the address of this object, so it is reset by assignment and stays where
    // it is while the tests run.
    FakeHost m_host;
    ScriptedPrompter m_prompter;

    // Opens an editor the way the tests need it: the entry, if there is one, is loaded first, then
    // the models are set. A null entry leaves the sizes blank. It returns only after waiting for
    // the window to be exposed, as the mouse gestures depend on widgets that are laid out.
    std::unique_ptr<CGlyphDialog> Open(std::vector<ORBELMODELINFO> models = {},
                                       const MEMORYENTRY *entry = nullptr)
    {
        auto dialog = std::make_unique<CGlyphDialog>(&m_host);
        if (entry)
            dialog->LoadGlyphEntry(*entry);
        dialog->SetModels(std::move(models));
        // Answers "no reading" at once. Without this, going past the last size would open a modal
        // dialog and the test would block there; tests that want a reading set their own asker
        // afterwards.
        dialog->SetReadingAsker([](QWidget *, const std::string &) { return std::nullopt; });
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }

    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the signal is emitted by hand after the index has changed.
    static void ChooseModel(CGlyphDialog &dialog, int index)
    {
        dialog.ModelCombo()->setCurrentIndex(index);
        emit dialog.ModelCombo()->activated(index);
    }

private slots:
    // The paths must be set before the first QSettings object is made, which happens in init()
    // through SetRemembered(). Otherwise the tests would read and overwrite the user's own
    // profile.
    void initTestCase()
    {
        QVERIFY(m_profileDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_profileDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_profileDir.path());
        SetPrompter(&m_prompter);
    }

    // The prompter is a member of this object, so the program must stop pointing to it before the
    // object goes.
    void cleanupTestCase() { SetPrompter(nullptr); }

    // An editor that ends writes its chosen model back to the settings, so the remembered name is
    // emptied here too; without that, one test's model would decide the sizes offered in the next.
    void init()
    {
        m_host = FakeHost();
        m_prompter.Clear();
        SetRemembered(QString());
    }

    // Neither model is remembered, so the entry for all dot sizes is chosen. It comes on top of
    // the two models, hence three items in the box, and it offers all seven sizes whatever the
    // masks of the models say.
    void allDotSizesOfferSevenSizes()
    {
        auto dialog = Open({Model("VX420", 107), Model("VX520", 127)});
        QCOMPARE(dialog->windowTitle(), QStringLiteral("外字編集"));
        QCOMPARE(dialog->ModelCombo()->count(), 3);
        QCOMPARE(dialog->ModelCombo()->currentText(), QStringLiteral("全ドット数"));
        const std::vector<QString> expected = {"16x16", "24x24", "30x30", "32x32", "36x36", "40x40", "48x48"};
        QCOMPARE(ItemTexts(*dialog->SizeList()), expected);
        QCOMPARE(dialog->SizeList()->currentRow(), 0);
        QCOMPARE(dialog->Canvas()->Glyph().Width(), 16);
        QVERIFY(!dialog->BackButton()->isEnabled());
        QCOMPARE(dialog->Canvas()->Tool(), int(kToolPencil));
        QVERIFY(dialog->Commands().Action(ID_GLYPH_TOOL_PENCIL)->isChecked());
        QCOMPARE(m_host.registered, &dialog->Commands());
        QVERIFY(!dialog->IsModified());
    }

    void rememberedModelIsChosen_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("chosen");
        QTest::addRow("same case") << "VX420"
                                   << "VX420";
        QTest::addRow("other case") << "vx420"
                                    << "VX420";
        QTest::addRow("no such model") << "VX999"
                                       << "全ドット数";
    }

    // The lookup ignores case, but what is written back at the end is the name as the box shows
    // it: "vx420" finds and stores "VX420", and the unknown "VX999" ends as the entry for all
    // sizes.
    void rememberedModelIsChosen()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, chosen);
        SetRemembered(remembered);
        auto dialog = Open({Model("VX520", 127), Model("VX420", 0x41)});
        QCOMPARE(dialog->ModelCombo()->currentText(), chosen);
        // done() is what stores the model and withdraws the command table from the host, so both
        // are checked only after it.
        dialog->done(QDialog::Rejected);
        QCOMPARE(QSettings("ZENKOR", "NUBO").value(QStringLiteral("Glyph/SelectPrinter")).toString(), chosen);
        QCOMPARE(m_host.registered, nullptr);
    }

    void nextFillsABlankSizeFromTheFirstOne()
    {
        SetRemembered(QStringLiteral("M41"));
        auto dialog = Open({Model("M41", 0x41)});
        QCOMPARE(ItemTexts(*dialog->SizeList()), (std::vector<QString>{"16x16", "48x48"}));
        Click(*dialog->Canvas(), 1, 2);
        Click(*dialog->Canvas(), 15, 15);
        QVERIFY(dialog->Glyphs()[0].IsModified());

        dialog->OnNext();
        QCOMPARE(dialog->SizeList()->currentRow(), 1);
        QVERIFY(dialog->BackButton()->isEnabled());
        // Rows of the size list and indexes into Glyphs() differ when a model leaves sizes out:
        // row 1 is 48x48 here, which is index 6 in Glyphs().
        const CGlyph &big = dialog->Glyphs()[6];
        // 48 / 16 = 3, so each dot becomes a block of 3 × 3 and the two dots give 2 × 9 = 18. Dot
        // (1, 2) fills x 3 to 5 and y 6 to 8, which is what dividing by 3 below maps back.
        QCOMPARE(CountDots(big), 18);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                QCOMPARE(big.GetDot(x, y), dialog->Glyphs()[0].GetDot(x / 3, y / 3));
        QVERIFY(SameDots(dialog->Canvas()->Glyph(), big));
        QVERIFY(big.IsModified()); // its dots are new
        QVERIFY(dialog->IsModified());
    }

    // The size list and the outline tool pictures are drawn in the theme's text colour; the canvas
    // keeps the printer's black dots on white.
    void sizeListAndToolPicturesStandOutInDarkThemes()
    {
        const QPalette original = QApplication::palette();
        // A failing check returns from the test at once, so the palette is restored by a guard and
        // not by a last statement; the following tests would otherwise run in a dark theme.
        const auto restore = qScopeGuard([&original]() { QApplication::setPalette(original); });
        for (const test::Theme &theme : test::DarkThemes()) {
            const QString name = QLatin1String(theme.name);
            std::array<CGlyph, kGlyphSizeCount> glyphs;
            for (int i = 0; i < kGlyphSizeCount; ++i)
                glyphs[size_t(i)] = Blank(kGlyphSizes[i]);
            CGlyphListBox list;
            list.setPalette(theme.palette);
            // The list reads the glyphs through this pointer, so dots set later show up in the
            // next grab without another call. The array is declared before the list and therefore
            // outlives it.
            list.SetGlyphs(&glyphs);
            for (int i = 0; i < kGlyphSizeCount; ++i)
                list.AddGlyph(i);
            list.resize(list.ItemWidth() + 4, list.ItemHeight() * 3);
            // The list is pictured with blank glyphs first and again with part of each glyph
            // filled, so the pixels that differ are the ink and need not be located by position.
            const QImage paper = list.grab().toImage();
            for (CGlyph &g : glyphs)
                g.FillBox(0, 0, g.Width() / 2, g.Height() - 1);
            const auto [listContrast, listChanged] = test::InkContrast(paper, list.grab().toImage());
            // The contrast means something only if enough pixels changed; a list that drew next to
            // nothing must fail here.
            QVERIFY2(listChanged > 100, qPrintable(name));
            QVERIFY2(listContrast >= 4.5,
                     qPrintable(QStringLiteral("%1 list: %2:1").arg(name).arg(listContrast)));

            // The palette is changed for the whole application before the editor is opened, so the
            // editor is built with the theme already in force.
            QApplication::setPalette(theme.palette);
            auto dialog = Open();
            for (const int id : {ID_GLYPH_TOOL_LINE, ID_GLYPH_TOOL_RECT, ID_GLYPH_TOOL_FILL_RECT,
                                 ID_GLYPH_TOOL_ELLIPSE, ID_GLYPH_TOOL_FILL_ELLIPSE, ID_GLYPH_TOOL_SELECT}) {
                QAction *action = dialog->Commands().Action(id);
                QWidget *button = dialog->ToolBar()->widgetForAction(action);
                QVERIFY(button);
                // The toolbar's ground and the strongest line of the picture on it.
                const auto [ground, ink] = test::GroundAndStrongestFigure(button->grab().toImage());
                const double contrast = test::Contrast(ground, ink);
                QVERIFY2(contrast >= 4.5,
                         qPrintable(QStringLiteral("%1 tool %2: %3:1").arg(name).arg(id).arg(contrast)));
            }
            // The canvas shows the printer's dots: black on white whatever the theme.
            CGlyphEditCtrl *canvas = dialog->Canvas();
            Click(*canvas, 3, 3);
            const QImage dots = canvas->grab().toImage();
            QCOMPARE(dots.pixelColor(canvas->DotRect(3, 3).center()), QColor(Qt::black));
            QCOMPARE(dots.pixelColor(canvas->DotRect(5, 5).center()), QColor(Qt::white));
        }
    }

    void aSizeWithDotsIsNeverOverwritten()
    {
        std::array<CGlyph, kGlyphSizeCount> glyphs;
        for (int i = 0; i < kGlyphSizeCount; ++i)
            glyphs[size_t(i)] = Blank(kGlyphSizes[i]);
        // A single dot in the far corner of 24x24 is enough to count as dots. It is also unlike
        // what filling from 16x16 would give, which would put dots at the top left, so an
        // overwrite would be noticed.
        glyphs[0].SetDot(0, 0);
        glyphs[1].SetDot(23, 23);
        MEMORYENTRY entry;
        QVERIFY(BuildGlyphEntry(entry, glyphs, ""));
        auto dialog = Open({}, &entry);
        dialog->OnNext();
        QVERIFY(SameDots(dialog->Glyphs()[1], glyphs[1]));
        // Stepping to a size that already has dots changes nothing, and a freshly loaded entry
        // does not count as a change.
        QVERIFY(!dialog->IsModified());
        dialog->OnNext(); // 30: blank, filled from 16
        QVERIFY(dialog->Glyphs()[2].GetDot(0, 0));
        QVERIFY(dialog->IsModified());
    }

    void aSizeIsModifiedExactlyWhileItsDotsDiffer()
    {
        auto dialog = Open();
        QTest::mouseClick(dialog->NextButton(), Qt::LeftButton); // 24x24 (the blank 16 fills nothing)
        QVERIFY(!dialog->IsModified());
        Click(*dialog->Canvas(), 4, 4);
        Click(*dialog->Canvas(), 5, 5);
        QVERIFY(dialog->Glyphs()[1].IsModified());
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(dialog->IsModified());
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        // There were two clicks, so the third undo has nothing left and the command refuses.
        QVERIFY(!dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(!dialog->IsModified()); // every change undone

        // A dot drawn and rubbed out again by hand leaves the dots as they were.
        Click(*dialog->Canvas(), 6, 6);
        QVERIFY(dialog->IsModified());
        QTest::mouseClick(dialog->ToolBar()->widgetForAction(dialog->Commands().Action(ID_GLYPH_TOOL_ERASER)),
                          Qt::LeftButton);
        QCOMPARE(dialog->Canvas()->Tool(), int(kToolEraser));
        Click(*dialog->Canvas(), 6, 6);
        QVERIFY(dialog->Canvas()->CanUndo()); // a history, but the same dots
        QVERIFY(!dialog->IsModified());

        QTest::mouseClick(dialog->BackButton(), Qt::LeftButton);
        QCOMPARE(dialog->SizeList()->currentRow(), 0);
        QVERIFY(!dialog->IsModified());
        dialog->close();
        QVERIFY(m_prompter.Asked().empty());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // A drawing on a size stays marked after its history is dropped by a change of size: closing
    // warns, and the entry rebuilt at the end holds it.
    void aDrawingSurvivesLeavingItsSize()
    {
        auto dialog = Open();
        QTest::mouseClick(dialog->NextButton(), Qt::LeftButton); // 24x24
        Click(*dialog->Canvas(), 5, 7);
        QTest::mouseClick(dialog->NextButton(), Qt::LeftButton); // 30x30, filled from the blank 16
        QTest::mouseClick(dialog->BackButton(), Qt::LeftButton); // 24x24
        QTest::mouseClick(dialog->BackButton(), Qt::LeftButton); // 16x16
        QCOMPARE(dialog->SizeList()->currentRow(), 0);
        QVERIFY(dialog->Glyphs()[1].GetDot(5, 7));
        QVERIFY(dialog->IsModified());

        m_prompter.Script({IDCANCEL});
        dialog->close();
        QCOMPARE(m_prompter.Texts(), std::vector<std::string>{kCloseWarning});
        QVERIFY(dialog->isVisible());

        // From here the reading is accepted as it stands, so that going past the last size ends
        // the editor with OK.
        dialog->SetReadingAsker([](QWidget *, const std::string &current) { return current; });
        // Starting on row 0, six clicks reach the last size and the seventh asks for the reading
        // and closes the window. The visibility test keeps the loop from clicking in a closed
        // editor.
        for (int i = 0; i < kGlyphSizeCount && dialog->isVisible(); ++i)
            QTest::mouseClick(dialog->NextButton(), Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(dialog->IsModified());
        CGlyph stored = Blank(24);
        QVERIFY(stored.LoadStoredBlock(dialog->Entry().Payload(), 24, 24));
        QVERIFY(SameDots(stored, dialog->Glyphs()[1]));
        // The 16-dot size was blank, so no other dots were filled in and the one drawn by hand is
        // the only one stored in 24x24.
        QCOMPARE(CountDots(stored), 1);
    }

    void closingWithChangesWarns()
    {
        auto dialog = Open();
        Click(*dialog->Canvas(), 3, 3);
        m_prompter.Script({IDCANCEL});
        dialog->close();
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_prompter.Texts(), std::vector<std::string>{kCloseWarning});
        QCOMPARE(m_prompter.Asked()[0].buttons, PromptButtons::OkCancel);

        m_prompter.Script({IDCANCEL});
        QTest::keyClick(dialog.get(), Qt::Key_Escape); // Escape warns too
        QVERIFY(dialog->isVisible());

        // The command may close the window only after events have run, so the check that follows
        // waits for it.
        m_prompter.Script({IDOK});
        QVERIFY(dialog->Commands().Execute(ID_FILE_CLOSE));
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The prompter keeps counting when a new answer is scripted: close, Escape and the close
        // command make three questions.
        QCOMPARE(m_prompter.Asked().size(), size_t(3));
    }

    void nextPastTheLastSizeAsksForTheReading()
    {
        auto dialog = Open();
        Click(*dialog->Canvas(), 0, 0);
        int asked = 0;
        // Captured by reference, so the same asker first gives no reading and later, once a value
        // is assigned, gives one.
        std::optional<std::string> answer;
        dialog->SetReadingAsker([&](QWidget *, const std::string &current) {
            ++asked;
            // On failure QCOMPARE leaves its function with a plain return, which does not fit a
            // lambda returning a value. The inner lambda returns nothing and is called on the
            // spot.
            [&] { QCOMPARE(current, Utf8ToCp932("もと").bytes); }();
            return answer;
        });
        dialog->SetReading(Utf8ToCp932("もと").bytes);
        // Six steps go from 16x16 to 48x48 and the seventh asks for the reading. No answer means
        // the editor stays open on the last size.
        for (int i = 0; i < 7; ++i)
            dialog->OnNext();
        QCOMPARE(asked, 1);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->SizeList()->currentRow(), 6);

        answer = Utf8ToCp932("ゆき").bytes;
        dialog->OnNext();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        const MEMORYENTRY &entry = dialog->Entry();
        // The reading is two characters of two bytes each in code page 932, so the entry is 4
        // bytes longer than one without a reading. Those bytes stand at offsets 2 to 5 of the
        // payload, ahead of the glyphs.
        QCOMPARE(entry.nLength, 4 + kGlyphEntryBaseLength);
        const PayloadView payload = entry.Payload();
        QCOMPARE(std::string(payload.begin() + 2, payload.begin() + 6), *answer);
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            CGlyph stored = Blank(kGlyphSizes[i]);
            QVERIFY(stored.LoadStoredBlock(payload, kGlyphSizes[i], kGlyphSizes[i]));
            QVERIFY(stored.GetDot(0, 0)); // the first size, and every size filled from it
        }
        QVERIFY(dialog->IsModified());
    }

    // No asker is set here, so the editor opens its real dialogs. The model has one size only,
    // which makes the very first step forward the one that asks for the reading.
    void theReadingDialogsAskAfterTheLastSize()
    {
        auto dialog = std::make_unique<CGlyphDialog>(&m_host);
        dialog->SetReading(Utf8ToCp932("ほし").bytes);
        SetRemembered(QStringLiteral("M1"));
        dialog->SetModels({Model("M1", 0x01)});
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QString preset;
        // A modal dialog blocks the click that opens it, so the answer has to be queued
        // beforehand; the timer fires inside the event loop of that dialog.
        QTimer::singleShot(0, dialog.get(), [&preset]() {
            auto *input = qobject_cast<CInputHiraDialog *>(QApplication::activeModalWidget());
            if (!input)
                return;
            preset = input->Edit()->text();
            input->Edit()->setText(QStringLiteral("つき"));
            // The second answer must be queued before the first dialog is accepted, because the
            // next modal dialog opens as a result of that click. With input as its context, the
            // timer is dropped if input is destroyed before it fires.
            QTimer::singleShot(0, input, []() {
                if (auto *end = qobject_cast<CGlyphEndDialog *>(QApplication::activeModalWidget()))
                    end->findChild<QPushButton *>(QStringLiteral("1"))->click();
            });
            input->findChild<QPushButton *>(QStringLiteral("1"))->click();
        });
        // Returns only when both dialogs have been answered, so the results can be checked
        // straight away.
        dialog->NextButton()->click();
        QCOMPARE(preset, QStringLiteral("ほし"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->Reading(), Utf8ToCp932("つき").bytes);
        // No dot was drawn and still the editor counts as modified: a new reading is enough.
        QVERIFY(dialog->IsModified());
        QCOMPARE(dialog->Entry().nLength, 4 + kGlyphEntryBaseLength);
    }

    // Return and Enter on the canvas do nothing to the window, and Return on the focused button
    // presses it, which moves to the next size and does not close the dialog.
    void enterNeverEndsTheEditor()
    {
        auto dialog = Open();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        dialog->Canvas()->setFocus();
        QTest::keyClick(dialog->Canvas(), Qt::Key_Return);
        QTest::keyClick(dialog->Canvas(), Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        dialog->NextButton()->setFocus();
        QTest::keyClick(dialog->NextButton(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->SizeList()->currentRow(), 1);
    }

    void saveGoesThroughTheHost()
    {
        auto dialog = Open();
        QVERIFY(!dialog->UnsavedEntry());
        // Opening the editor may already have reported changes, so counting starts afresh and only
        // the drawing can raise the number.
        m_host.changes = 0;
        Click(*dialog->Canvas(), 2, 2);
        // The host hears of the drawing, which is there to be kept until it is saved.
        QVERIFY(m_host.changes > 0);
        const std::optional<MEMORYENTRY> unsaved = dialog->UnsavedEntry();
        QVERIFY(unsaved && unsaved->bPresent);
        // A save the host refuses must keep everything: the editor stays modified and still offers
        // its unsaved entry.
        m_host.reply = 65537;
        QVERIFY(dialog->Commands().Execute(ID_FILE_SAVE));
        QCOMPARE(m_host.saves, 1);
        // No reading was given, so the entry has exactly its base length.
        QCOMPARE(m_host.saved.size(), size_t(kGlyphEntryBaseLength));
        QVERIFY(dialog->IsModified());
        QVERIFY(dialog->UnsavedEntry());

        m_host.reply = 0;
        const int changesBefore = m_host.changes;
        QVERIFY(dialog->Commands().Execute(ID_FILE_SAVE));
        QCOMPARE(m_host.saves, 2);
        QVERIFY(!dialog->IsModified());
        // Saved: the host hears of it, and nothing is left to keep.
        QVERIFY(m_host.changes > changesBefore);
        QVERIFY(!dialog->UnsavedEntry());
        CGlyph stored = Blank(16);
        QVERIFY(stored.LoadStoredBlock(m_host.saved, 16, 16));
        QVERIFY(stored.GetDot(2, 2));
        // From now on the saved dots are the ones compared with.
        Click(*dialog->Canvas(), 3, 3);
        QVERIFY(dialog->IsModified());
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(!dialog->IsModified());
        dialog->close();
        QVERIFY(m_prompter.Asked().empty());
    }

    void saveIsDisabledForThePrinterSide()
    {
        auto dialog = std::make_unique<CGlyphDialog>(&m_host);
        dialog->SetSaveDisabled(true);
        dialog->show();
        // Refreshes the enabled state of the actions before it is read. The command itself must
        // refuse as well, which is checked by executing it and finding that the host was not
        // asked.
        dialog->Commands().UpdateAll();
        QVERIFY(!dialog->Commands().Action(ID_FILE_SAVE)->isEnabled());
        QVERIFY(!dialog->Commands().Execute(ID_FILE_SAVE));
        QCOMPARE(m_host.saves, 0);
    }

    void changingTheModelKeepsTheEdits()
    {
        auto dialog = Open({Model("M48", 0x40)});
        Click(*dialog->Canvas(), 7, 7);
        ChooseModel(*dialog, 1);
        // The model offers only 48x48, so the size drawn on leaves the list, but its glyph stays
        // in the editor, still counts as modified and is shown again when all sizes are chosen.
        QCOMPARE(ItemTexts(*dialog->SizeList()), std::vector<QString>{"48x48"});
        QCOMPARE(dialog->Canvas()->Glyph().Width(), 48);
        QVERIFY(dialog->Glyphs()[0].GetDot(7, 7));
        QVERIFY(dialog->IsModified());
        ChooseModel(*dialog, 0);
        QCOMPARE(dialog->SizeList()->count(), 7);
        QVERIFY(dialog->Canvas()->Glyph().GetDot(7, 7));
    }

    // Bit 7 of 0x80 lies beyond the seven sizes, so the mask names none of them; that and a mask
    // of -1 both give the full list, so the editor never ends up without a size.
    void aModelWithoutStandardSizesOffersAll()
    {
        auto dialog = Open({Model("NOSIZE", 0x80), Model("NOKEY", -1)});
        ChooseModel(*dialog, 1);
        QCOMPARE(dialog->SizeList()->count(), 7);
        ChooseModel(*dialog, 2);
        QCOMPARE(dialog->SizeList()->count(), 7);
    }

    void menuCommandsReachTheCanvas()
    {
        auto dialog = Open();
        CCommandTable &t = dialog->Commands();
        t.UpdateAll();
        QVERIFY(!t.Action(ID_EDIT_COPY)->isEnabled());
        QVERIFY(!t.Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(t.Action(ID_GLYPH_SCALE_PASTE)->isChecked());

        // The steps build on each other: selecting all also switches to the selection tool,
        // inverting the blank 16 × 16 selection sets all 256 dots, and deleting clears them and
        // ends the selection, so the cut after it is refused.
        QVERIFY(t.Execute(ID_EDIT_SELECT_ALL));
        QCOMPARE(dialog->Canvas()->Tool(), int(kToolSelect));
        QVERIFY(t.Action(ID_GLYPH_TOOL_SELECT)->isChecked());
        QVERIFY(!t.Action(ID_GLYPH_TOOL_PENCIL)->isChecked());
        QVERIFY(t.Execute(ID_GLYPH_INVERT));
        QCOMPARE(CountDots(dialog->Canvas()->Glyph()), 256);
        QVERIFY(t.Execute(ID_EDIT_DELETE));
        QVERIFY(dialog->Canvas()->Glyph().IsBlank());
        QVERIFY(!t.Execute(ID_EDIT_CUT)); // the delete dropped the selection

        QVERIFY(t.Execute(ID_GLYPH_SCALE_PASTE));
        t.UpdateAll();
        QVERIFY(!t.Action(ID_GLYPH_SCALE_PASTE)->isChecked());

        dialog->ToolBar()->widgetForAction(t.Action(ID_GLYPH_TOOL_ERASER))->setFocus();
        qobject_cast<QToolButton *>(dialog->ToolBar()->widgetForAction(t.Action(ID_GLYPH_TOOL_ERASER)))
            ->click();
        QCOMPARE(dialog->Canvas()->Tool(), int(kToolEraser));
        QCOMPARE(t.Action(ID_GLYPH_TOOL_ERASER)->toolTip(), QStringLiteral("消しゴム"));
    }

    // The toolbar lists the nine tools in order; each button shows its picture and tip and picks its
    // own canvas tool, and only the chosen button stays checked.
    void eachToolButtonPicksItsTool()
    {
        const std::pair<int, QString> expected[] = {
            {kToolPencil, QStringLiteral("鉛筆")},
            {kToolBrush, QStringLiteral("ブラシ")},
            {kToolLine, QStringLiteral("線")},
            {kToolRect, QStringLiteral("四角形")},
            {kToolFillRect, QStringLiteral("塗りつぶし四角形")},
            {kToolEllipse, QStringLiteral("楕円")},
            {kToolFillEllipse, QStringLiteral("塗りつぶし楕円")},
            {kToolSelect, QStringLiteral("範囲選択")},
            {kToolEraser, QStringLiteral("消しゴム")},
        };
        auto dialog = Open();
        QList<QAction *> buttons;
        for (QAction *action : dialog->ToolBar()->actions()) {
            if (!action->isSeparator())
                buttons.append(action);
        }
        // Checked before the loop, which uses the position of a button as an index into the
        // expected tools.
        QCOMPARE(buttons.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QAction *button = buttons[i];
            qobject_cast<QToolButton *>(dialog->ToolBar()->widgetForAction(button))->click();
            QCOMPARE(dialog->Canvas()->Tool(), expected[i].first);
            QCOMPARE(button->toolTip(), expected[i].second);
            QVERIFY(!button->icon().isNull());
            for (QAction *other : buttons)
                QCOMPARE(other->isChecked(), other == button);
        }
    }

    void mainWindowCommandsArePassedOn()
    {
        QWidget frameWindow;
        CCommandTable frame(&frameWindow);
        int about = 0;
        frame.Add(ID_APP_ABOUT, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
        frame.SetHandler(ID_APP_ABOUT, [&about]() { ++about; });
        // The editor handles no "about" command of its own, so the call must arrive at the handler
        // of this table.
        m_host.frame = &frame;
        auto dialog = Open();
        QVERIFY(dialog->Commands().Execute(ID_APP_ABOUT));
        QCOMPARE(about, 1);
        QVERIFY(!dialog->Commands().Execute(ID_HELP_FINDER));  // the frame has no handler for it
        QVERIFY(dialog->Commands().Execute(ID_FILE_NEW_NUBO)); // Ctrl+N is taken and does nothing
        dialog->done(QDialog::Rejected);
        // The table is a local variable and the host outlives it, so the pointer is dropped here.
        // If a check fails earlier, init() clears it before the next test by replacing the host.
        m_host.frame = nullptr;
    }

    void layoutRuleMovesTheControls()
    {
        auto dialog = Open();
        QWidget *client = dialog->Client();
        const int toolBar = dialog->ToolBar()->sizeHint().width();
        // The rule works on the client area below the menu bar, so the height of the bar is added
        // to get a client of 700 × 600.
        dialog->resize(700, 600 + dialog->MenuBar()->height());
        QTRY_COMPARE(client->size(), QSize(700, 600));
        // Room for a toolbar 25 wide is part of the margin of 35, and only what exceeds it pushes
        // the canvas to the right: a toolbar 40 wide would give 35 + 15 = 50.
        const int left = 35 + std::max(0, toolBar - 25);
        // A QRect made of two points includes both of them, so 1 is taken from the right and
        // bottom edges: a right edge of 593 makes 592 the last column.
        QCOMPARE(dialog->Canvas()->geometry(), QRect(QPoint(left, 38), QPoint(593 - 1, 549 - 1)));
        QCOMPARE(dialog->BackButton()->geometry(), QRect(QPoint(245, 568), QPoint(333 - 1, 589 - 1)));
        QCOMPARE(dialog->NextButton()->geometry(), QRect(QPoint(361, 568), QPoint(449 - 1, 589 - 1)));
        QCOMPARE(dialog->SizeList()->geometry(), QRect(QPoint(604, 38), QPoint(671 - 1, 549 - 1)));
        QCOMPARE(dialog->Canvas()->Layout().CanvasSize(), 480);

        const QRect kept = dialog->Canvas()->geometry();
        dialog->resize(353, 400 + dialog->MenuBar()->height());
        // Waiting for the new width first matters, as the comparison below would also hold if the
        // resize had not arrived yet. At this width the canvas keeps the place it had.
        QTRY_COMPARE(client->width(), 353);
        QCOMPARE(dialog->Canvas()->geometry(), kept);
    }

    void scrollBarMovesTheSizeList()
    {
        auto dialog = Open();
        dialog->resize(500, 330 + dialog->MenuBar()->height());
        QTRY_COMPARE(dialog->Client()->height(), 330);
        QScrollBar *bar = dialog->ScrollBar();
        QVERIFY(bar->isVisible());
        // The bar counts rows and not pixels: seven sizes give positions 0 to 6, and the value is
        // the row at the top of the list. At this height a page is one row, the same as a single
        // step.
        QCOMPARE(bar->maximum(), 6);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(dialog->SizeList()->TopIndex(), 1);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(dialog->SizeList()->TopIndex(), 2);
    }

    void f1InAMenuShowsTheItemsTopic()
    {
        auto dialog = Open();
        QMenu *file = dialog->MenuBar()->actions().first()->menu();
        // popup() returns at once, unlike exec(), so the test can go on and send the key to the
        // open menu.
        file->popup(dialog->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(dialog->Commands().Action(ID_FILE_SAVE));
        QTest::keyClick(file, Qt::Key_F1);
        // The help context is 0x10000 plus the command's ID. Comparing the whole list also shows
        // that the key asked for help once and not twice.
        QCOMPARE(m_host.help, std::vector<unsigned>{0x10000u + ID_FILE_SAVE});
        file->close();
    }

    void screenshot()
    {
        const QString folder = qEnvironmentVariable("NUBO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("NUBO_SCREENSHOT_DIR is not set");
        const auto faces = Faces();
        MEMORYENTRY entry;
        QVERIFY(BuildGlyphEntry(entry, faces, Utf8ToCp932("えがお").bytes));
        auto dialog = Open({Model("VX420", 107), Model("VX520", 127)}, &entry);
        QDir().mkpath(folder);
        // As it first opens, on the 16-dot size.
        QVERIFY(dialog->grab().save(QDir(folder).filePath(QStringLiteral("glyph-editor-first.png"))));
        // Enlarged to the 480 canvas, on the 48-dot size with a selection.
        dialog->resize(700, 640 + dialog->MenuBar()->height());
        QTRY_COMPARE(dialog->Client()->width(), 700);
        // Six steps lead from 16x16 to 48x48. Every size of the loaded entry has dots already, so
        // none is filled from the first and the faces stay as drawn.
        for (int i = 0; i < 6; ++i)
            dialog->OnNext();
        // The band is dragged with whatever tool is active, so the selection tool has to be chosen
        // first; the pencil would draw across the face.
        dialog->Commands().Execute(ID_GLYPH_TOOL_SELECT);
        Band(*dialog->Canvas(), 13, 12, 34, 20);
        QVERIFY(dialog->grab().save(QDir(folder).filePath(QStringLiteral("glyph-editor.png"))));
    }
};

QTEST_MAIN(TestGlyphDialog)
#include "TestGlyphDialog.moc"
