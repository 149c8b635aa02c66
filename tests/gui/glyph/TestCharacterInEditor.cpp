// Drawing a glyph from a character in the glyph editor: 文字から作成 on the size shown (its
// selection, else the whole glyph) and with 全サイズ on every size, each size undoable once shown;
// refusals change nothing; the dialog remembers the last request; 下絵 is only a picture.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "GuiGlyphTestUtil.h"
#include "app/CCommandTable.h"
#include "app/CommandIds.h"
#include "app/ScriptedPrompter.h"
#include "glyph/CCharacterDialog.h"
#include "glyph/CGlyphDialog.h"
#include "glyph/CGlyphEditCtrl.h"
#include "glyph/GlyphFromCharacter.h"
#include "glyph/IGlyphEditorHost.h"

using namespace nubo;
using namespace nubo::test;

namespace {

class SavingHost : public IGlyphEditorHost {
public:
    uint32_t SaveGlyphFromEditor(const MEMORYENTRY &entry) override
    {
        const PayloadView p = entry.Payload();
        saved.assign(p.begin(), p.end());
        return 0;
    }
    Bytes saved;
};

using Glyphs = std::array<CGlyph, kGlyphSizeCount>;

Glyphs Rendered(const CharacterChoice &choice)
{
    Glyphs glyphs;
    for (int i = 0; i < kGlyphSizeCount; ++i)
        glyphs[size_t(i)] = Blank(kGlyphSizes[i]);
    if (RenderCharacterGlyphs(choice, kAllGlyphSizesMask, glyphs))
        qWarning("the reference rendering failed");
    return glyphs;
}

const CharacterRequest kTakaAllSizes{{"髙", "IPAGothic", false}, true};

} // namespace

class TestCharacterInEditor : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_profileDir;
    SavingHost m_host;
    ScriptedPrompter m_prompter;

    std::unique_ptr<CGlyphDialog> Open()
    {
        auto dialog = std::make_unique<CGlyphDialog>(&m_host);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qWarning("dialog not exposed");
        return dialog;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profileDir.isValid());
        UseProfileFolder(m_profileDir.path());
        SetPrompter(&m_prompter);
    }

    void cleanupTestCase() { SetPrompter(nullptr); }

    void init()
    {
        m_host = SavingHost();
        m_prompter.Clear();
    }

    // Every size gets the character; the size shown undoes it at once, every other size once it is
    // shown, back to exactly its earlier dots; each size is marked modified while it holds it.
    void allSizesEachUndoableOnItsOwn()
    {
        auto dialog = Open();
        Click(*dialog->Canvas(), 2, 3);
        const CGlyph dotted = dialog->Glyphs()[0];
        const Glyphs expected = Rendered(kTakaAllSizes.choice);

        QCOMPARE(dialog->DrawCharacter(kTakaAllSizes), std::optional<std::string>());
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            QVERIFY2(SameDots(dialog->Glyphs()[size_t(i)], expected[size_t(i)]),
                     qPrintable(QString::number(i)));
            QVERIFY(dialog->Glyphs()[size_t(i)].IsModified());
        }
        QVERIFY(SameDots(dialog->Canvas()->Glyph(), expected[0]));

        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QCOMPARE(dialog->Glyphs()[0], dotted);
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO)); // the dot drawn by hand
        QVERIFY(!dialog->Canvas()->CanUndo());

        dialog->OnNext(); // 24: the character is its history
        QVERIFY(SameDots(dialog->Canvas()->Glyph(), expected[1]));
        QVERIFY(dialog->Glyphs()[1].IsModified());
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(!dialog->Canvas()->CanUndo());
        QVERIFY(dialog->Glyphs()[1] == Blank(24)); // byte for byte
        QVERIFY(!dialog->Glyphs()[1].IsModified());

        dialog->OnNext(); // 30 keeps its character: a size with dots is never filled from the first
        QVERIFY(SameDots(dialog->Canvas()->Glyph(), expected[2]));
        QVERIFY(dialog->IsModified());
        m_prompter.Script({IDCANCEL});
        dialog->close();
        QCOMPARE(m_prompter.Texts().size(), size_t(1)); // the close warning
    }

    // With a selection, only the selection is drawn into, the character fitted to its shorter side.
    void aSelectionTakesTheCharacter()
    {
        auto dialog = Open();
        QVERIFY(dialog->Commands().Execute(ID_GLYPH_TOOL_SELECT));
        Band(*dialog->Canvas(), 2, 4, 11, 9); // 10 × 6 dots
        QVERIFY(dialog->Canvas()->HasSelection());
        const CharacterRequest one{{"髙", "IPAGothic", false}, false};
        QCOMPARE(dialog->DrawCharacter(one), std::optional<std::string>());

        CGlyph six;
        QVERIFY(!RenderCharacterSquare(one.choice, 6, six));
        QVERIFY(CountDots(six) > 0);
        const CGlyph &shown = dialog->Glyphs()[0];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inSquare = x >= 4 && x < 10 && y >= 4 && y < 10;
                QCOMPARE(shown.GetDot(x, y), inSquare && six.GetDot(x - 4, y - 4));
            }
        QVERIFY(dialog->Glyphs()[1].IsBlank()); // one size only
    }

    // A character the font lacks is refused with the program's message and changes nothing: no
    // size, no history, no remembered character.
    void aMissingCharacterChangesNothing()
    {
        auto dialog = Open();
        Click(*dialog->Canvas(), 1, 1);
        const Glyphs before = dialog->Glyphs();
        const CharacterRequest missing{{"𠮷", "IPAGothic", false}, true};
        QCOMPARE(dialog->DrawCharacter(missing),
                 std::optional<std::string>("書体「IPAGothic」には「𠮷」の文字がありません。"));
        QCOMPARE(dialog->Glyphs(), before);
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(!dialog->Canvas()->CanUndo());
        QVERIFY(!dialog->LastCharacter());
        QVERIFY(!dialog->Commands().IsEnabled(ID_GLYPH_TRACE));
    }

    // 下絵 shows the last character at the size shown, follows the size, and never becomes dots: an
    // editor with only the picture is unmodified and saves blank sizes.
    void traceIsOnlyAPicture()
    {
        auto dialog = Open();
        QVERIFY(!dialog->Commands().IsEnabled(ID_GLYPH_TRACE));
        QCOMPARE(dialog->DrawCharacter({{"髙", "IPAGothic", false}, false}), std::optional<std::string>());
        QVERIFY(dialog->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(!dialog->IsModified());
        QVERIFY(!dialog->Canvas()->TracePicture());

        QVERIFY(dialog->Commands().Execute(ID_GLYPH_TRACE));
        QVERIFY(dialog->IsTraceShown());
        const Glyphs expected = Rendered({"髙", "IPAGothic", false});
        QVERIFY(dialog->Canvas()->TracePicture());
        QVERIFY(SameDots(*dialog->Canvas()->TracePicture(), expected[0]));
        dialog->OnNext();
        QVERIFY(SameDots(*dialog->Canvas()->TracePicture(), expected[1]));
        QVERIFY(dialog->Canvas()->Glyph().IsBlank());
        QVERIFY(!dialog->IsModified());

        dialog->OnSave();
        for (int i = 0; i < kGlyphSizeCount; ++i) {
            CGlyph stored = Blank(kGlyphSizes[i]);
            QVERIFY(stored.LoadStoredBlock(PayloadView(m_host.saved.data(), m_host.saved.size()),
                                           kGlyphSizes[i], kGlyphSizes[i]));
            QVERIFY(stored.IsBlank());
        }
        QVERIFY(dialog->Commands().Execute(ID_GLYPH_TRACE));
        QVERIFY(!dialog->Canvas()->TracePicture());
    }

    // The dialog: the form font first, every control named, a refusal keeps it open with the message,
    // and the next opening in the same editor starts from the last character drawn.
    void dialogOffersFontsAndRemembersTheLastRequest()
    {
        const FontFamily a{"A", "A"}, b{"B", "B"}, form{"IPAGothic", "IPAゴシック"};
        QCOMPARE(CCharacterDialog::OfferedFamilies({a, form, b}), (std::vector<FontFamily>{form, a, b}));
        QCOMPARE(CCharacterDialog::OfferedFamilies({a, b}), (std::vector<FontFamily>{a, b}));

        CCharacterDialog refusing({{"IPAGothic", "IPAゴシック"}, {"IPAMincho", "IPA明朝"}}, {},
                                  [](const CharacterRequest &) { return std::optional<std::string>("no"); });
        QCOMPARE(refusing.CharacterEdit()->accessibleName(), QStringLiteral("文字"));
        QCOMPARE(refusing.FontList()->accessibleName(), QStringLiteral("書体"));
        QCOMPARE(refusing.BoldBox()->text(), QStringLiteral("太字"));
        QCOMPARE(refusing.AllSizesBox()->text(), QStringLiteral("全サイズ"));
        QCOMPARE(refusing.FontList()->currentItem()->text(), QStringLiteral("IPAゴシック"));
        refusing.show();
        refusing.accept();
        QCOMPARE(m_prompter.Texts(), std::vector<std::string>{"no"});
        QVERIFY(refusing.isVisible());
        refusing.reject();

        auto editor = Open();
        const CharacterRequest mincho{{"﨑", "IPAMincho", true}, true};
        QCOMPARE(editor->DrawCharacter(mincho), std::optional<std::string>());
        std::optional<CharacterRequest> shown;
        QTimer::singleShot(0, this, [&shown]() {
            auto *dialog = qobject_cast<CCharacterDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->Request();
            dialog->reject();
        });
        QVERIFY(editor->Commands().Execute(ID_GLYPH_FROM_CHARACTER));
        QVERIFY(shown);
        QCOMPARE(shown->choice.text, mincho.choice.text);
        QCOMPARE(shown->choice.family, std::string("IPA明朝")); // the font's name as the list shows it
        QCOMPARE(shown->choice.bold, true);
        QCOMPARE(shown->allSizes, true);
    }

    // Set NUBO_SCREENSHOT_DIR for pictures of the dialog and of 下絵 behind a few traced strokes.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("NUBO_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("NUBO_SCREENSHOT_DIR is not set");
        QDir().mkpath(folder);
        CCharacterDialog dialog(CCharacterDialog::OfferedFamilies(JapaneseFontFamilies()),
                                {{"髙", "", false}, true}, {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(QDir(folder).filePath(QStringLiteral("character-dialog.png"))));

        auto editor = Open();
        editor->resize(700, 640);
        for (int i = 0; i < 5; ++i)
            editor->OnNext(); // 40 dots
        QCOMPARE(editor->DrawCharacter({{"髙", "IPAMincho", false}, false}), std::optional<std::string>());
        QVERIFY(editor->Commands().Execute(ID_EDIT_UNDO));
        QVERIFY(editor->Commands().Execute(ID_GLYPH_TRACE));
        Drag(*editor->Canvas(), {{8, 10}, {31, 10}});
        Drag(*editor->Canvas(), {{19, 2}, {19, 12}});
        QVERIFY(editor->grab().save(QDir(folder).filePath(QStringLiteral("glyph-trace.png"))));
    }
};

QTEST_MAIN(TestCharacterInEditor)
#include "TestCharacterInEditor.moc"
