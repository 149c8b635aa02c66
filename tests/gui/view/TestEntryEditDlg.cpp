// The editing of one entry, driven by key presses: what each line shows while it is typed, what it
// refuses and what keeps OK disabled, and that OK gives the bytes a list import of the same texts
// stores, keeping the fields not typed again as they were.

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "lists/CEntryBuilder.h"
#include "model/Cp932Codec.h"
#include "model/EntryText.h"
#include "view/CEntryEditDlg.h"

using namespace nubo;

namespace {

// The accessible name is the key because it ties a line to its label without depending on layout
// order. A QSpinBox holds a QLineEdit of its own as a child, so a line whose parent is a spin box
// is passed over. A label without a line gives null, which callers check where a missing line is a
// likely failure.
QLineEdit *Field(const CEntryEditDlg &dialog, const QString &label)
{
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (edit->accessibleName() == label && !qobject_cast<QSpinBox *>(edit->parent()))
            return edit;
    return nullptr;
}

// Relies on OK coming first in the box's button list; everyLineIsNamedByItsLabel holds that order
// by checking the texts of the first and the last button.
QAbstractButton *OkButton(const CEntryEditDlg &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->buttons().front();
}

// Types a text key by key; a character without a key of its own comes as the key event an input method
// sends for it (a surrogate pair as one character).
void Type(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by another unit is taken together with it. For "山😀", three
        // units long, i=0 gives one unit and i=1 gives two; the step below then moves i to 2 and
        // the loop's own increment ends it at 3. Sent as halves, the pair would reach the line as
        // two broken characters.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        // ASCII goes in as real key presses with their key codes; everything else carries only its
        // text, under Qt::Key_unknown.
        if (character.size() == 1 && character.at(0).unicode() < 0x80)
            QTest::keyClick(widget, character.at(0).toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

// Compares the whole text of every label in the dialog, not of one particular line. An empty text
// would match any empty label, so callers skip the check when they expect nothing.
bool Shows(const CEntryEditDlg &dialog, const QString &text)
{
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == text)
            return true;
    return false;
}

// The entry a list import stores for the given field texts (UTF-8), slot group 0.
MEMORYENTRY Imported(int kind, const std::vector<std::string> &fields)
{
    // Each text goes through the import's own conversion before the entry is built, so expected
    // values follow the import's rules instead of being spelled out as bytes here. Fewer texts
    // than the kind has fields may be given, as with {"佐藤"}.
    std::vector<std::string> stored;
    for (size_t f = 0; f < fields.size(); ++f)
        stored.push_back(CEntryBuilder::ImportField(kind, f, Utf8ToCp932(fields[f], "?").bytes).text);
    MEMORYENTRY entry;
    CEntryBuilder::BuildEntry(kind, stored, entry);
    return entry;
}

// Presence and group are compared besides the payload, since a wrong group number would not show
// in the field bytes. Payloads of different length count as unequal.
bool SameBytes(const MEMORYENTRY &a, const MEMORYENTRY &b)
{
    return a.bPresent == b.bPresent && a.wGroup == b.wGroup && std::ranges::equal(a.Payload(), b.Payload());
}

} // namespace

// Every test builds its own dialogs, so no state passes from one to the next. The editing is done
// through key events, and results are read from labels, buttons, result() and Entry().
class TestEntryEditDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first and then runs the test of the same name once for each row. The
    // remaining count follows what would be stored, not what was typed: a line whose text cannot
    // be stored at all still shows its full room.
    void typingShowsWhatTheSlotHoldsAndWhatIsWrong_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        // Differs from typed only in the two rows where a character is refused; all other wrong
        // input stays in the line and is reported.
        QTest::addColumn<QString>("kept");   // the line's text after the typing
        QTest::addColumn<QString>("stored"); // what the slot will hold, as the lists show it
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("note"); // why it cannot be stored or was refused; empty when fine
        QTest::addColumn<bool>("ok");

        const int a = DATAKIND_ADDRESS;
        const int n = DATAKIND_NAME;
        // Four characters typed into a line of twenty leave 16; the line keeps the half width text
        // while the stored form is shown beside it.
        QTest::newRow("half width becomes full width") << a << "住所1"
                                                       << "ab 1"
                                                       << "ab 1"
                                                       << "ａｂ １"
                                                       << "残り16文字"
                                                       << "" << true;
        // The refused character never enters the line, so what remains, 東京, can be stored: the
        // note appears while OK stays enabled, with 20 - 2 = 18 left.
        QTest::newRow("a character outside the code page is refused as typed")
            << a << "住所1"
            << "東京한"
            << "東京"
            << "東京"
            << "残り18文字"
            << "「한」はプリンタで使えない文字のため入力できません。" << true;
        QTest::newRow("a character beyond the basic plane is refused whole")
            << n << "氏（漢字）"
            << "山😀"
            << "山"
            << "山"
            << "残り6文字"
            << "「😀」はプリンタで使えない文字のため入力できません。" << true;
        // The letter makes the whole text unusable, so nothing counts as stored and all 8 places
        // remain, although seven characters are in the line.
        QTest::newRow("postal code with a letter") << a << "〒番号"
                                                   << "123-45a"
                                                   << "123-45a"
                                                   << ""
                                                   << "残り8文字"
                                                   << "数字と「－」だけが使えます。" << false;
        // The preview shows the first seven digits with the dash put in, 7 + 1 = 8 characters, so
        // none are left. The eighth digit stays in the line and keeps OK disabled.
        QTest::newRow("postal code of eight digits") << a << "〒番号"
                                                     << "12345678"
                                                     << "12345678"
                                                     << "１２３－４５６７"
                                                     << "残り0文字"
                                                     << "数字は7けたまでです。" << false;
        // Small letters are reported, not turned into capitals.
        QTest::newRow("barcode in small letters") << a << "カスタマバーコード"
                                                  << "ab1"
                                                  << "ab1"
                                                  << ""
                                                  << "残り17文字"
                                                  << "数字、英大文字と「－」だけが使えます。" << false;
        // Typing is not stopped at the limit: all 21 characters stay in the line, the preview
        // shows the first 20, and OK is disabled until the text is shortened.
        QTest::newRow("address line over its twenty characters")
            << a << "会社" << QString(21, QChar(0x3042)) << QString(21, QChar(0x3042))
            << QString(20, QChar(0x3042)) << "残り0文字"
            << "長すぎます。全角20文字までです。" << false;
        QTest::newRow("name over its seven characters") << n << "氏（読み）"
                                                        << "やまだやまだやま"
                                                        << "やまだやまだやま"
                                                        << "やまだやまだや"
                                                        << "残り0文字"
                                                        << "長すぎます。全角7文字までです。" << false;
        QTest::newRow("name field within its limit") << n << "名（漢字）"
                                                     << "太郎"
                                                     << "太郎"
                                                     << "太郎"
                                                     << "残り5文字"
                                                     << "" << true;
    }

    void typingShowsWhatTheSlotHoldsAndWhatIsWrong()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, stored);
        QFETCH(QString, left);
        QFETCH(QString, note);
        QFETCH(bool, ok);

        CEntryEditDlg dialog(kind, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *edit = Field(dialog, label);
        QVERIFY(edit);
        edit->setFocus();
        Type(edit, typed);
        QCOMPARE(edit->text(), kept);
        // An empty cell means the preview is not checked in this row.
        if (!stored.isEmpty())
            QVERIFY2(Shows(dialog, stored), qPrintable(stored));
        QVERIFY2(Shows(dialog, left), qPrintable(left));
        if (!note.isEmpty()) {
            QVERIFY2(Shows(dialog, note), qPrintable(note));
            // A screen reader hears the reason with the line.
            QVERIFY(edit->accessibleDescription().contains(note));
        }
        // A note alone does not decide this: after a refused character OK is still enabled,
        // because only the text left in the line counts.
        QCOMPARE(OkButton(dialog)->isEnabled(), ok);
    }

    void everyLineIsNamedByItsLabel()
    {
        for (const int kind : {DATAKIND_ADDRESS, DATAKIND_NAME}) {
            CEntryEditDlg dialog(kind, nullptr);
            QCOMPARE(dialog.windowTitle(), kind == DATAKIND_ADDRESS ? QStringLiteral("あて名データの編集")
                                                                    : QStringLiteral("名前データの編集"));
            const size_t fields = kind == DATAKIND_ADDRESS ? kAddressFieldCount : kNameFieldCount;
            for (size_t f = 0; f < fields; ++f) {
                const QString label = QString::fromStdString(EntryFieldLabel(kind, f));
                // The first check finds the line by its accessible name, the second finds a label
                // with the same text, so what is seen and what a screen reader announces agree.
                QVERIFY2(Field(dialog, label), qPrintable(label));
                QVERIFY(Shows(dialog, label));
            }
            QVERIFY(dialog.findChild<QSpinBox *>()->accessibleName() == QStringLiteral("ｸﾞﾙｰﾌﾟ番号"));
            QCOMPARE(OkButton(dialog)->text(), QStringLiteral("OK"));
            QCOMPARE(dialog.findChild<QDialogButtonBox *>()->buttons().back()->text(),
                     QStringLiteral("ｷｬﾝｾﾙ"));
        }
    }

    void okGivesTheImportsBytesAndKeepsWhatWasNotTyped()
    {
        // An entry with a group; its company is changed, the rest is left alone.
        MEMORYENTRY entry = Imported(DATAKIND_ADDRESS, {"100-0001", "東京都千代田区", "1-1", "旧社", "総務",
                                                        "山田 太郎", "1000001-1"});
        // Imported gives group 0; another number shows that the dialog takes the group from the
        // entry it is opened on.
        entry.wGroup = 3;
        CEntryEditDlg dialog(DATAKIND_ADDRESS, &entry);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *company = Field(dialog, QStringLiteral("会社"));
        QCOMPARE(Field(dialog, QStringLiteral("住所1"))->text(), QStringLiteral("東京都千代田区"));
        company->setFocus();
        // Without the selection the typed text would be added to 旧社 instead of replacing it.
        company->selectAll();
        Type(company, QStringLiteral("新社abc"));
        auto *group = dialog.findChild<QSpinBox *>();
        QCOMPARE(group->value(), 3);
        group->setFocus();
        // One step up takes the group from 3 to 4, the value expected below.
        QTest::keyClick(group, Qt::Key_Up);
        QTest::keyClick(OkButton(dialog), Qt::Key_Space);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Only the company differs from the starting texts. Its abc is half width here as it was
        // when typed, so both ways must convert it alike for the bytes to match.
        MEMORYENTRY expected = Imported(DATAKIND_ADDRESS, {"100-0001", "東京都千代田区", "1-1", "新社abc",
                                                           "総務", "山田 太郎", "1000001-1"});
        expected.wGroup = 4;
        QVERIFY(SameBytes(dialog.Entry(), expected));
    }

    // OK with nothing typed leaves the slot as it is; an entry whose shown fields would lose codes when
    // stored again cannot be changed here at all.
    void nothingTypedOrNothingStorableChangesNothing()
    {
        MEMORYENTRY entry = Imported(DATAKIND_NAME, {"佐藤", "花子"});
        CEntryEditDlg untouched(DATAKIND_NAME, &entry);
        untouched.show();
        QVERIFY(QTest::qWaitForWindowExposed(&untouched));
        QTest::keyClick(OkButton(untouched), Qt::Key_Space);
        // OK without a change ends like a cancel, so the result alone tells that there is nothing
        // to store.
        QCOMPARE(untouched.result(), int(QDialog::Rejected));

        MEMORYENTRY single;
        // The last two fields are given as single-byte codes and do not pass through ImportField,
        // so the entry holds bytes that storing the shown text again would not reproduce.
        QVERIFY(BuildNameEntry(single, {Utf8ToCp932("佐藤", "?").bytes, Utf8ToCp932("花子", "?").bytes,
                                        "\xBB\xC4\xB3", "\xCA\xC5\xBA"}));
        CEntryEditDlg kept(DATAKIND_NAME, &single);
        kept.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kept));
        QVERIFY(!OkButton(kept)->isEnabled());
        // The lock covers the whole entry: the 漢字 line is read-only too, although its own text
        // could be stored again.
        for (const QString &label : {QStringLiteral("氏（漢字）"), QStringLiteral("氏（読み）")})
            QVERIFY(Field(kept, label)->isReadOnly());
        QVERIFY(kept.findChild<QSpinBox *>()->isReadOnly());
    }

    void anEmptySlotGetsANewEntryAndCancelGivesNone()
    {
        CEntryEditDlg dialog(DATAKIND_NAME, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *surname = Field(dialog, QStringLiteral("氏（漢字）"));
        surname->setFocus();
        Type(surname, QStringLiteral("佐藤"));
        QTest::keyClick(surname, Qt::Key_Return); // OK is the default button
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The lines left empty and the untouched group must match an import that gives only the
        // surname.
        QVERIFY(SameBytes(dialog.Entry(), Imported(DATAKIND_NAME, {"佐藤"})));

        CEntryEditDlg cancelled(DATAKIND_NAME, nullptr);
        cancelled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cancelled));
        Type(Field(cancelled, QStringLiteral("氏（漢字）")), QStringLiteral("佐藤"));
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        // Text was typed before Escape, yet the entry handed back is still marked as not present.
        QVERIFY(!cancelled.Entry().bPresent);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// after the class because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestEntryEditDlg)

#include "TestEntryEditDlg.moc"
