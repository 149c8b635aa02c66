// The reading dialogs: the rules a reading must follow, the input dialog's checks, messages and
// confirmation, its 32-byte limit, and the confirmation dialog itself.

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/Prompter.h"
#include "app/ScriptedPrompter.h"
#include "glyph/CGlyphEndDialog.h"
#include "glyph/CInputHiraDialog.h"
#include "glyph/ReadingRules.h"
#include "model/Cp932Codec.h"

using namespace nubo;

namespace {

// Checks readings at two levels: CheckReading directly on code page 932 bytes, then the input
// dialog that applies it when accept() is called. The dialog turns its text into bytes, refuses a
// bad reading with a message and otherwise asks for confirmation, closing only on a yes. Most
// dialog tests replace that question through SetConfirm, and a ScriptedPrompter records the
// messages instead of showing them; the last test goes through the real confirmation dialog.
const std::string kNotHiragana = "ひらがなのみ入力してください。";
const std::string kBadFirst = "先頭に使用できない文字です。";

// Only the bytes of the conversion result are kept, so this is for text known to have a code page
// 932 form.
std::string Sjis(const char *utf8)
{
    return Utf8ToCp932(utf8).bytes;
}

} // namespace

class TestReadingDialogs : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<int>("problem");
        // The enum values travel through the table as int, which Qt Test can store and print
        // without registering the enum type.
        const int none = int(ReadingProblem::None);
        const int notHira = int(ReadingProblem::NotHiragana);
        const int badFirst = int(ReadingProblem::BadFirstChar);
        // An empty reading breaks no rule; whether to go on with it is left to the confirmation.
        QTest::addRow("empty") << "" << none;
        QTest::addRow("long vowel first") << "ーあ" << badFirst;
        QTest::addRow("long vowel after") << "あー" << none;
        QTest::addRow("small tsu first") << "っぱ" << badFirst;
        QTest::addRow("n first") << "んま" << badFirst;
        QTest::addRow("wo first") << "をか" << badFirst;
        QTest::addRow("sound mark first") << "゛か" << badFirst;
        QTest::addRow("small ya inside") << "きゃ" << none;
        // Three bytes, two for あ and one for the letter. The next row has two bytes and the one
        // after it four, so an even length alone does not prove that all characters are
        // full-width.
        QTest::addRow("half-width letter (odd)") << "あa" << notHira;
        QTest::addRow("two half-width letters") << "ab" << notHira;
        QTest::addRow("half-width between") << "aあb" << notHira;
        QTest::addRow("katakana") << "カナ" << notHira;
        QTest::addRow("kanji") << "漢字" << notHira;
        QTest::addRow("full-width digit") << "あ１" << notHira;
        // Every character is hiragana, but the small ぁ may not come first, so the answer is
        // BadFirstChar and not NotHiragana.
        QTest::addRow("whole hiragana range") << "ぁあゐゑをん" << badFirst;
        // Together with "んま" above, this shows that ん is refused only at the start.
        QTest::addRow("ending in n") << "ほん" << none;
    }

    void rules()
    {
        QFETCH(QString, reading);
        QFETCH(int, problem);
        QCOMPARE(int(CheckReading(Sjis(reading.toUtf8().constData()))), problem);
    }

    void aTrailByteLikeABackslashIsNotSplit()
    {
        // "ソ" is 0x83 0x5C: its trail byte is the backslash; it is one katakana character.
        const std::string so = Sjis("ソ");
        // These two checks make sure the conversion really gives the bytes this case is about,
        // before the result is judged.
        QCOMPARE(so.size(), size_t(2));
        QCOMPARE(uint8_t(so[1]), uint8_t(0x5C));
        QCOMPARE(CheckReading(so), ReadingProblem::NotHiragana);
    }

    void acceptedReadingIsConfirmedAndConverted()
    {
        // The prompter is declared before the object that puts it in place, so it is destroyed
        // after it and stays valid for the whole test.
        ScriptedPrompter prompter;
        ScopedPrompter scoped(prompter);
        CInputHiraDialog dialog;
        std::string confirmed;
        dialog.SetConfirm([&confirmed](QWidget *, const std::string &r) {
            confirmed = r;
            return true;
        });
        dialog.SetReading(Sjis("もと"));
        QCOMPARE(dialog.Edit()->text(), QStringLiteral("もと"));
        dialog.show();
        // Replaces the preset "もと", so the results below can only come from the edited text.
        dialog.Edit()->setText(QStringLiteral("はーと"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Reading(), Sjis("はーと"));
        // The confirmation gets the converted bytes, the same ones Reading() returns afterwards.
        QCOMPARE(confirmed, Sjis("はーと"));
        QVERIFY(prompter.Asked().empty());
    }

    void refusedReadingsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addRow("long vowel first") << "ーあ" << QString::fromStdString(kBadFirst);
        QTest::addRow("half-width") << "あa" << QString::fromStdString(kNotHiragana);
        QTest::addRow("katakana") << "カタ" << QString::fromStdString(kNotHiragana);
        // The emoji cannot be converted at all. The user gets the same message as for other
        // characters that are not hiragana.
        QTest::addRow("no code page 932 form") << "あ😀" << QString::fromStdString(kNotHiragana);
    }

    void refusedReadingsKeepTheDialogOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        ScopedPrompter scoped(prompter);
        CInputHiraDialog dialog;
        bool asked = false;
        // The assignment both records the call and answers yes. If a bad reading got this far, the
        // dialog would close and the checks below would fail.
        dialog.SetConfirm([&asked](QWidget *, const std::string &) { return asked = true; });
        dialog.show();
        dialog.Edit()->setText(typed);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(!asked);
        // Exactly one message is expected. QCOMPARE leaves the function on a mismatch, so
        // Asked()[0] on the next line is reached only when an entry exists.
        QCOMPARE(prompter.Texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(prompter.Asked()[0].icon, PromptIcon::Exclamation);
        QCOMPARE(dialog.Edit()->text(), typed);
        // The refused text stays in the edit for correction but must not become the reading.
        QVERIFY(dialog.Reading().empty());
    }

    void emptyReadingIsConfirmedLikeAnyOther()
    {
        CInputHiraDialog dialog;
        bool asked = false;
        // The assigned value is also the answer: yes only for an empty reading, so anything else
        // would keep the dialog open.
        dialog.SetConfirm([&asked](QWidget *, const std::string &r) { return asked = r.empty(); });
        dialog.show();
        dialog.accept();
        QVERIFY(asked);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void noInTheConfirmationLeavesTheTextAsItWas()
    {
        CInputHiraDialog dialog;
        dialog.SetConfirm([](QWidget *, const std::string &) { return false; });
        dialog.show();
        dialog.Edit()->setText(QStringLiteral("さくら"));
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Edit()->text(), QStringLiteral("さくら"));
    }

    void theEditTakesSixteenFullWidthCharacters()
    {
        CInputHiraDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.Edit()->setFocus();
        // Typed through an input method: each character arrives as a committed text.
        for (const QChar c : QStringLiteral("あいうえおかきくけこさしすせそたち")) {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QApplication::sendEvent(dialog.Edit(), &commit);
        }
        QCOMPARE(dialog.Edit()->text(), QStringLiteral("あいうえおかきくけこさしすせそた"));
        // Sixteen characters are already 32 bytes, so even a one-byte letter has no room left.
        QTest::keyClicks(dialog.Edit(), QStringLiteral("a"));
        QCOMPARE(dialog.Edit()->text().size(), 16);
        dialog.Edit()->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        dialog.Edit()->end(false);
        // 26 letters and 6 digits make 32 bytes, and now all 32 characters fit: the limit counts
        // bytes, not characters.
        QTest::keyClicks(dialog.Edit(), QStringLiteral("012345"));
        QCOMPARE(dialog.Edit()->text().size(), 32);
    }

    void aLongerPresetIsRefusedWithTheLengthMessage()
    {
        ScriptedPrompter prompter;
        ScopedPrompter scoped(prompter);
        CInputHiraDialog dialog;
        // Always says yes, so only the length check can keep the dialog open.
        dialog.SetConfirm([](QWidget *, const std::string &) { return true; });
        // 17 characters are 34 bytes. The typing limit does not cut a preset, so accept() has to
        // check the length again.
        dialog.SetReading(Sjis("あいうえおかきくけこさしすせそたち"));
        dialog.show();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"読みは全角16文字以内で入力してください。"});
    }

    void cancelEndsWithoutChecks()
    {
        ScriptedPrompter prompter;
        ScopedPrompter scoped(prompter);
        CInputHiraDialog dialog;
        dialog.show();
        // Text that OK would refuse, to show that cancelling ends the dialog without judging it.
        dialog.Edit()->setText(QStringLiteral("ABC"));
        dialog.findChild<QPushButton *>(QStringLiteral("2"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(prompter.Asked().empty());
    }

    void confirmationDialogShowsTheReading()
    {
        CGlyphEndDialog end;
        end.SetReading(Sjis("ゆき"));
        QCOMPARE(end.windowTitle(), QStringLiteral("読み確認"));
        // The label decodes the code page 932 bytes back into text and puts its own prefix in
        // front.
        QCOMPARE(end.ReadingLabel()->text(), QStringLiteral("読み : ゆき"));
    }

    void theRealConfirmationIsAskedAndNoKeepsTheInputOpen()
    {
        CInputHiraDialog dialog;
        dialog.show();
        dialog.Edit()->setText(QStringLiteral("ゆき"));
        QString shown;
        // Answer the confirmation dialog when it comes up: first いいえ, then はい.
        for (const char *button : {"2", "1"}) {
            // The timer is set before accept(), which does not return until the confirmation is
            // answered; the timer then fires inside that dialog's event loop. If no confirmation
            // came up, shown would stay empty on the first pass and the comparison below would
            // fail.
            QTimer::singleShot(0, &dialog, [&shown, button]() {
                auto *end = qobject_cast<CGlyphEndDialog *>(QApplication::activeModalWidget());
                if (!end)
                    return;
                shown = end->ReadingLabel()->text();
                end->findChild<QPushButton *>(QLatin1String(button))->click();
            });
            dialog.accept();
            QCOMPARE(shown, QStringLiteral("読み : ゆき"));
            // Only the first pass, answered with no, must leave the input open; the second ends
            // it, and the result is checked after the loop.
            if (QLatin1String(button) == QLatin1String("2"))
                QVERIFY(dialog.isVisible());
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Reading(), Sjis("ゆき"));
    }
};

QTEST_MAIN(TestReadingDialogs)
#include "TestReadingDialogs.moc"
