// SetUp's dialogs: sizes and places, picture buttons, the keys of each dialog and the agreement view.

#include "AgreementView.h"
#include "BitmapButton.h"
#include "License.h"
#include "SetUpDlg1.h"
#include "SetUpDlg2.h"
#include "SetUpIds.h"
#include "SetUpStrings.h"
#include "WindowPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace nubo::setup;

namespace {

// Gives the caller a new dialog that is not yet shown. Every number other than the two named cases
// yields the agreement dialog.
std::unique_ptr<CSetUpDialog> MakeDialog(int nTemplate)
{
    switch (nTemplate) {
    case IDD_SETUP_INSTALL:
        return std::make_unique<CSetUpDlg1>();
    case IDD_SETUP_REMOVE:
        return std::make_unique<CSetUpDlg2>();
    default:
        return std::make_unique<CLicense>();
    }
}

// Looks a button up by its object name, such as "CANCEL". The result is null when no child has
// both that name and the type CBitmapButton.
CBitmapButton *Button(QWidget &dialog, const char *pName)
{
    return dialog.findChild<CBitmapButton *>(QLatin1String(pName));
}

} // namespace

class TestSetUpDialogs : public QObject {
    Q_OBJECT

private slots:
    // The entries of "buttons" and "places" belong together by index, so both lists of a row need
    // the same length.
    void layout_data()
    {
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<QRect>>("places");
        QTest::newRow("133") << IDD_SETUP_INSTALL << QSize(581, 327)
                             << QStringList{QStringLiteral("MAINT"), QStringLiteral("CANCEL")}
                             << QList<QRect>{QRect(510, 134, 50, 50), QRect(476, 294, 88, 21)};
        QTest::newRow("134") << IDD_SETUP_REMOVE << QSize(581, 327)
                             << QStringList{QStringLiteral("DELETE"), QStringLiteral("CANCEL")}
                             << QList<QRect>{QRect(245, 133, 50, 50), QRect(476, 294, 88, 21)};
        // 331 × 202 dialog units with base units 7 × 13.
        QTest::newRow("145") << IDD_LICENSE << QSize(579, 328)
                             << QStringList{QStringLiteral("AGREE"), QStringLiteral("DISAGREE")}
                             << QList<QRect>{QRect(382, 293, 88, 21), QRect(476, 293, 88, 21)};
    }

    void layout()
    {
        QFETCH(int, nTemplate);
        QFETCH(QSize, size);
        QFETCH(QStringList, buttons);
        QFETCH(QList<QRect>, places);
        const std::unique_ptr<CSetUpDialog> dialog = MakeDialog(nTemplate);
        // For template 145 a horizontal unit is a quarter of the base width and a vertical one an
        // eighth of the base height: 331 × 7 / 4 = 579.25 and 202 × 13 / 8 = 328.25, giving 579 ×
        // 328.
        QCOMPARE(dialog->size(), size);
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("「ORBEL」PRO DATAメモリーシステム NUBO インストーラ"));
        QVERIFY(!dialog->windowIcon().isNull());
        for (int i = 0; i < buttons.size(); ++i) {
            const CBitmapButton *pButton = Button(*dialog, qPrintable(buttons[i]));
            // Ends the test with the missing button's name before the pointer is used.
            QVERIFY2(pButton, qPrintable(buttons[i]));
            QCOMPARE(pButton->geometry(), places[i]);
            // The face is a picture, so assistive software depends on this name to announce the
            // button.
            QVERIFY(!pButton->accessibleName().isEmpty());
        }
    }

    // Each button has four pictures, told apart by the last letter of the file name: U for up, D
    // for down, F for focused and X for disabled, as buttonStates() shows.
    void buttonPictures()
    {
        const QStringList names{QStringLiteral("MAINT"), QStringLiteral("DELETE"), QStringLiteral("CANCEL"),
                                QStringLiteral("AGREE"), QStringLiteral("DISAGREE")};
        for (const QString &strName : names) {
            const QImage up(QStringLiteral(":/setup/%1U.png").arg(strName));
            QVERIFY2(!up.isNull(), qPrintable(strName));
            for (const QChar state : QStringLiteral("DFX")) {
                const QImage other(QStringLiteral(":/setup/%1%2.png").arg(strName, state));
                // Equal sizes let one state replace another without the button changing its
                // extent. The next check catches a picture that is merely a copy of the up state.
                QCOMPARE(other.size(), up.size());
                QVERIFY(other != up);
            }
        }
        // These three match the 581 × 327 that layout() expects of templates 133 and 134; the
        // agreement dialog has a different size.
        for (const char *pPicture : {"bitmap129", "bitmap144", "bitmap158"}) {
            QCOMPARE(QImage(QStringLiteral(":/setup/%1.png").arg(QLatin1String(pPicture))).size(),
                     QSize(581, 327));
        }
    }

    void buttonStates()
    {
        CSetUpDlg1 dialog;
        dialog.show();
        // A widget only really gets the focus in an active window, so the check for the F picture
        // depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CBitmapButton *pCancel = Button(dialog, "CANCEL");
        // Fetches the picture anew at each call, so every comparison sees the state of that
        // moment. Both sides are converted to one format because QImage treats images of different
        // formats as unequal.
        auto picture = [pCancel] {
            return pCancel->CurrentPicture().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        auto resource = [](char state) {
            return QImage(QStringLiteral(":/setup/CANCEL%1.png").arg(state))
                .convertToFormat(QImage::Format_ARGB32);
        };
        // Just opened, the dialog has its focus elsewhere, so CANCEL shows the plain picture.
        QCOMPARE(picture(), resource('U'));
        pCancel->setFocus();
        QCOMPARE(picture(), resource('F'));
        // The button still has the focus here, so this shows that the pressed picture wins over
        // the focused one.
        pCancel->setDown(true);
        QCOMPARE(picture(), resource('D'));
        // Let up before it is disabled, so that the pressed state plays no part in the check for
        // X.
        pCancel->setDown(false);
        pCancel->setEnabled(false);
        QCOMPARE(picture(), resource('X'));
        QCOMPARE(pCancel->size(), QSize(88, 21));
    }

    // Each row gives a template, where the focus is, what the user does and the result the dialog
    // must end with.
    void keysAndButtons_data()
    {
        QTest::addColumn<int>("nTemplate");
        QTest::addColumn<QString>("strFocus");  // object name of the widget given the focus; empty: as opened
        QTest::addColumn<QString>("strAction"); // "Enter", "Return", "Escape", "Space" or "click"
        QTest::addColumn<int>("nResult");
        const QString enter = QStringLiteral("Enter");
        const QString escape = QStringLiteral("Escape");
        const QString click = QStringLiteral("click");
        const QString maint = QStringLiteral("MAINT");
        const QString cancel = QStringLiteral("CANCEL");
        const QString del = QStringLiteral("DELETE");
        const QString agree = QStringLiteral("AGREE");
        const QString disagree = QStringLiteral("DISAGREE");
        const QString view = QStringLiteral("agreement1019");
        QTest::newRow("133 Enter as opened") << 133 << QString() << enter << ID_GO_TO_AGREEMENT;
        QTest::newRow("133 Return on MAINT")
            << 133 << maint << QStringLiteral("Return") << ID_GO_TO_AGREEMENT;
        QTest::newRow("133 Space on MAINT") << 133 << maint << QStringLiteral("Space") << ID_GO_TO_AGREEMENT;
        // Enter presses the button that has the focus, not the one that was the default when the
        // dialog opened.
        QTest::newRow("133 Enter on CANCEL") << 133 << cancel << enter << IDCANCEL;
        QTest::newRow("133 Escape") << 133 << maint << escape << IDCANCEL;
        QTest::newRow("133 click MAINT") << 133 << maint << click << ID_GO_TO_AGREEMENT;
        QTest::newRow("133 click CANCEL") << 133 << cancel << click << IDCANCEL;
        // Enter cancels here as long as the focus has not been moved, so a removal takes a
        // deliberate step to DELETE.
        QTest::newRow("134 Enter as opened") << 134 << QString() << enter << IDCANCEL;
        QTest::newRow("134 Enter on DELETE") << 134 << del << enter << ID_REMOVE;
        QTest::newRow("134 Escape") << 134 << del << escape << IDCANCEL;
        QTest::newRow("134 click DELETE") << 134 << del << click << ID_REMOVE;
        QTest::newRow("134 click CANCEL") << 134 << cancel << click << IDCANCEL;
        QTest::newRow("145 Enter as opened") << 145 << QString() << enter << IDOK;
        // The agreement view must leave Return and Escape to the dialog; otherwise a user reading
        // the text could not answer from the keyboard.
        QTest::newRow("145 Enter in the text") << 145 << view << QStringLiteral("Return") << IDOK;
        QTest::newRow("145 Enter on AGREE") << 145 << agree << enter << IDOK;
        QTest::newRow("145 Enter on DISAGREE") << 145 << disagree << enter << IDCANCEL;
        QTest::newRow("145 Escape in the text") << 145 << view << escape << IDCANCEL;
        QTest::newRow("145 click AGREE") << 145 << agree << click << IDOK;
        QTest::newRow("145 click DISAGREE") << 145 << disagree << click << IDCANCEL;
    }

    void keysAndButtons()
    {
        QFETCH(int, nTemplate);
        QFETCH(QString, strFocus);
        QFETCH(QString, strAction);
        QFETCH(int, nResult);
        const std::unique_ptr<CSetUpDialog> dialog = MakeDialog(nTemplate);
        // Shows the dialog modally but returns at once, unlike exec(), so the test can go on to
        // send input.
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // Without a name the widget that got the focus on opening is used, which tests the
        // dialog's own initial choice.
        QWidget *pTarget =
            strFocus.isEmpty() ? dialog->focusWidget() : dialog->findChild<QWidget *>(strFocus);
        QVERIFY(pTarget);
        pTarget->setFocus();
        if (strAction == QStringLiteral("click")) {
            QTest::mouseClick(pTarget, Qt::LeftButton);
        } else {
            // Both Enter on the keypad and Return on the main keys are covered. A word not listed
            // here falls through to Escape.
            const Qt::Key key = strAction == QStringLiteral("Enter")    ? Qt::Key_Enter
                                : strAction == QStringLiteral("Return") ? Qt::Key_Return
                                : strAction == QStringLiteral("Space")  ? Qt::Key_Space
                                                                        : Qt::Key_Escape;
            QTest::keyClick(pTarget, key);
        }
        // The input has to close the dialog within the event itself; there is no waiting here. The
        // result can still be read because the test owns the dialog.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), nResult);
    }

    // F1 must do nothing visible in any of the three dialogs, and closing the window must count as
    // cancelling, just as Escape does.
    void helpKeyAndClosing()
    {
        for (const int nTemplate : {IDD_SETUP_INSTALL, IDD_SETUP_REMOVE, IDD_LICENSE}) {
            const std::unique_ptr<CSetUpDialog> dialog = MakeDialog(nTemplate);
            dialog->open();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            QTest::keyClick(dialog->focusWidget(), Qt::Key_F1);
            QVERIFY(dialog->isVisible());
            // Opening a dialog sets its result to 0, so this confirms that F1 has not ended it.
            QCOMPARE(dialog->result(), 0);
            dialog->close();
            QCOMPARE(dialog->result(), IDCANCEL);
        }
    }

    void agreementView()
    {
        CLicense dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *pView = dialog.findChild<CAgreementView *>();
        QVERIFY(pView);
        QVERIFY(pView->isReadOnly());
        QCOMPARE(pView->contextMenuPolicy(), Qt::NoContextMenu);
        // The control must show the text unaltered, with nothing lost or reformatted on the way
        // in.
        QCOMPARE(pView->toPlainText(), CLicense::AgreementText());
        QVERIFY(pView->toPlainText().startsWith(QStringLiteral("ソフトウェア使用許諾契約書")));
        QCOMPARE(pView->font().pointSize(), 9);

        // Ctrl+C does not copy; Ctrl+Insert, not one of the swallowed keys, still does.
        pView->setFocus();
        // Without a selection there would be nothing to copy, and the Ctrl+C check would pass for
        // the wrong reason.
        pView->selectAll();
        QClipboard *pClipboard = QGuiApplication::clipboard();
        // A known text makes both outcomes visible: it stays after Ctrl+C and is replaced after
        // Ctrl+Insert.
        pClipboard->setText(QStringLiteral("before"));
        QTest::keyClick(pView, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(pClipboard->text(), QStringLiteral("before"));
        QTest::keyClick(pView, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(pClipboard->text(), pView->toPlainText());
        // None of the keys sent to the view may have reached the dialog as an answer.
        QVERIFY(dialog.isVisible());
    }

    void swallowedKeys_data()
    {
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nModifiers");
        QTest::addColumn<bool>("bSwallowed");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << true;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << true;
        // The keypad flag is left out of the comparison, so Insert with Shift is caught on either
        // part of the keyboard.
        QTest::newRow("Shift+Insert on the keypad")
            << int(Qt::Key_Insert) << int(Qt::ShiftModifier | Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << false;
        // Apart from that flag the modifiers must match exactly: Shift added to Ctrl+C makes it a
        // different key that is let through.
        QTest::newRow("Ctrl+Shift+C")
            << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << false;
    }

    void swallowedKeys()
    {
        QFETCH(int, nKey);
        QFETCH(int, nModifiers);
        QFETCH(bool, bSwallowed);
        // The event is built directly and never sent, so the rule is tested without a window or
        // focus.
        const QKeyEvent event(QEvent::KeyPress, nKey, Qt::KeyboardModifiers(nModifiers));
        QCOMPARE(CAgreementView::IsSwallowed(event), bSwallowed);
    }

    void messageBoxes_data()
    {
        QTest::addColumn<bool>("bOkCancel");
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nAnswer");
        QTest::newRow("OK/Cancel, Enter") << true << int(Qt::Key_Return) << IDOK;
        QTest::newRow("OK/Cancel, Escape") << true << int(Qt::Key_Escape) << IDCANCEL;
        // With OK as the only button, Escape gives IDOK, so a caller showing a plain message never
        // gets IDCANCEL from this key.
        QTest::newRow("OK, Escape") << false << int(Qt::Key_Escape) << IDOK;
    }

    void messageBoxes()
    {
        QFETCH(bool, bOkCancel);
        QFETCH(int, nKey);
        QFETCH(int, nAnswer);
        QStringList captions;
        QString strTitle;
        // Has to be set up before Ask(), which blocks until the box is answered. The timer fires
        // inside the box's own event loop, when the box is the active modal widget. Capturing the
        // locals by reference works because they outlive that loop.
        QTimer::singleShot(0, this, [&] {
            auto *pBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(pBox);
            strTitle = pBox->windowTitle();
            // The captions are gathered before the key is sent, since the key closes the box.
            for (const QAbstractButton *pButton : pBox->buttons()) {
                captions.append(pButton->text());
            }
            QTest::keyClick(pBox, Qt::Key(nKey));
        });
        CWindowPrompter prompter;
        const int nResult =
            prompter.Ask(CSetUpStrings::Load(IDS_OLD_VERSION),
                         bOkCancel ? PromptButtons::OkCancel : PromptButtons::Ok, PromptIcon::Question);
        QCOMPARE(nResult, nAnswer);
        QCOMPARE(strTitle, CSetUpStrings::Load(IDS_CAPTION));
        // The order of the buttons depends on the platform's style. Sorting fixes it: "OK" comes
        // before the half-width katakana caption, whose characters have higher codes.
        captions.sort();
        QCOMPARE(captions, bOkCancel ? QStringList({QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")})
                                     : QStringList({QStringLiteral("OK")}));
    }
};

// Unlike the test of the pass, this one needs a full QApplication for its widgets, focus and
// clipboard.
QTEST_MAIN(TestSetUpDialogs)
#include "TestSetUpDialogs.moc"
