// The program's icon: every size, and when the windows get it.

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTest>

#include "app/CProgramIconSetter.h"
#include "app/ProgramIcon.h"

using namespace nubo;

// Checks that the icon carries six square sizes and that windows receive it at the right moment.
// The two timing tests install the setter, show windows and read the icon before and after. The
// application's icon is shared by the whole process, so init() clears it before each test
// function; otherwise an icon left by one test would break the null checks of the next.
class TestProgramIcon : public QObject {
    Q_OBJECT
private slots:
    void init();
    void iconComesInEverySize();
    void mainWindowGetsTheIconAfterItsFirstPaint();
    void windowShownBeforeTheMainWindowGetsTheIconAsItShows();
};

void TestProgramIcon::init()
{
    QApplication::setWindowIcon(QIcon());
}

void TestProgramIcon::iconComesInEverySize()
{
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
}

void TestProgramIcon::mainWindowGetsTheIconAfterItsFirstPaint()
{
    CProgramIconSetter::Install();
    QMainWindow frame;
    frame.setCentralWidget(new QWidget);
    // Starts at the failing value, so only a first paint seen while the icon is still null can
    // satisfy the check at the end.
    bool iconAtFirstPaint = true;
    struct PaintWatch : QObject {
        bool *seen;
        bool painted = false;
        explicit PaintWatch(bool *s) : seen(s) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                *seen = !QApplication::windowIcon().isNull();
            }
            return false;
        }
    } watch(&iconAtFirstPaint);
    frame.centralWidget()->installEventFilter(&watch);
    frame.show();
    QVERIFY(QApplication::windowIcon().isNull());
    // Runs the event loop while it waits, so the paint and the icon change after it can happen.
    QTRY_VERIFY(!frame.windowIcon().isNull());
    QVERIFY(watch.painted);
    QVERIFY(!iconAtFirstPaint);
    QCOMPARE(frame.windowIcon().availableSizes().size(), 6);
}

void TestProgramIcon::windowShownBeforeTheMainWindowGetsTheIconAsItShows()
{
    CProgramIconSetter::Install();
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.show();
    QVERIFY(QApplication::windowIcon().isNull());
    QDialog question;
    question.show();
    QVERIFY(!question.windowIcon().isNull());
    QMainWindow frame;
    // This frame is never shown: a widget without its own icon reports the application's.
    QCOMPARE(frame.windowIcon().availableSizes().size(), 6);
}

QTEST_MAIN(TestProgramIcon)
#include "TestProgramIcon.moc"
