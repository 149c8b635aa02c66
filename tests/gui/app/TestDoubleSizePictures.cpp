// The interface pictures on a screen of twice the pixel density: the picture buttons, the splash, the
// About picture, the toolbar strip and the glyph editor's cursors are drawn from their double-size
// variants, at the size of the plain pictures, and the cursors still point with the tip of the tool.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolBar>

#include "../glyph/GuiGlyphTestUtil.h"
#include "AppTestEnv.h"
#include "app/CAboutDlg.h"
#include "app/CCommandTable.h"
#include "app/CMainFrame.h"
#include "app/CSplashWnd.h"
#include "app/CommandIds.h"
#include "controls/CNUBOButton.h"
#include "controls/DevicePicture.h"
#include "glyph/CGlyphEditCtrl.h"

using namespace nubo;
using namespace nubo::test;

namespace {

QImage Rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The number of pixels where the image differs from the picture, leaving out the picture's pixels of
// the colour `skip` (a transparent key shows whatever is behind it).
int Differences(const QImage &image, const QImage &picture, QRgb skip = 0)
{
    if (image.size() != picture.size())
        return -1;
    const QImage a = Rgb(image);
    const QImage b = Rgb(picture);
    int count = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != (skip | 0xFF000000u) && a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

} // namespace

class TestDoubleSizePictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pictureFollowsTheRatio_data();
    void pictureFollowsTheRatio();
    void buttonDrawsTheDoubleSizePictures();
    void splashDrawsTheDoubleSizePicture();
    void aboutShowsTheDoubleSizePicture();
    void toolbarStripHasDoubleSizePieces();
    void toolCursorsPointWithTheTip_data();
    void toolCursorsPointWithTheTip();
};

void TestDoubleSizePictures::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestDoubleSizePictures::pictureFollowsTheRatio_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<qreal>("pictureRatio");
    const QString about = QStringLiteral(":/images/about.png");
    QTest::addRow("plain screen") << about << 1.0 << QSize(48, 48) << 1.0;
    QTest::addRow("double density") << about << 2.0 << QSize(96, 96) << 2.0;
    QTest::addRow("between takes the larger") << about << 1.5 << QSize(96, 96) << 2.0;
    QTest::addRow("no double-size variant")
        << QStringLiteral(":/images/nubo-16.png") << 2.0 << QSize(16, 16) << 1.0;
    QTest::addRow("missing picture") << QStringLiteral(":/images/none.png") << 2.0 << QSize() << 1.0;
}

void TestDoubleSizePictures::pictureFollowsTheRatio()
{
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, pictureRatio);
    const QPixmap picture = LoadDevicePixmap(path, ratio);
    QCOMPARE(picture.isNull(), pixels.isEmpty());
    if (picture.isNull())
        return;
    QCOMPARE(picture.size(), pixels);
    QCOMPARE(picture.devicePixelRatio(), pictureRatio);
}

void TestDoubleSizePictures::buttonDrawsTheDoubleSizePictures()
{
    CNUBOButton button;
    const QString base = QStringLiteral(":/images/kind-glyph-");
    QVERIFY(button.LoadBitmaps(base + QStringLiteral("normal.png"), base + QStringLiteral("hot.png"),
                               base + QStringLiteral("pressed.png"), false));
    button.SizeToContent();
    QCOMPARE(button.ImageSize(), QSize(144, 48));
    QCOMPARE(button.size(), QSize(144, 48));
    QCOMPARE(button.sizeHint(), QSize(144, 48));

    const QImage twice(base + QStringLiteral("normal@2x.png"));
    QCOMPARE(Differences(button.grab().toImage(), twice, CNUBOButton::kTransparentKey), 0);
    button.SetHot(true);
    QCOMPARE(Differences(button.grab().toImage(), QImage(base + QStringLiteral("hot@2x.png")),
                         CNUBOButton::kTransparentKey),
             0);
}

void TestDoubleSizePictures::splashDrawsTheDoubleSizePicture()
{
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    CSplashWnd::EnableSplash(true);
    CSplashWnd::ShowSplash(&mainWindow);
    CSplashWnd::EnableSplash(false);
    CSplashWnd *splash = CSplashWnd::Current();
    QVERIFY(splash);
    QCOMPARE(splash->size(), QSize(450, 300));
    const QImage drawn = splash->grab().toImage();
    CSplashWnd::HideSplash();
    QCOMPARE(Differences(drawn, QImage(QStringLiteral(":/images/splash@2x.png"))), 0);
}

void TestDoubleSizePictures::aboutShowsTheDoubleSizePicture()
{
    CAboutDlg about;
    const QPixmap picture = about.Picture()->pixmap();
    QCOMPARE(picture.size(), QSize(96, 96));
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(about.Picture()->size(), QSize(48, 48));
    // The background colour of the picture becomes the button face.
    const QRgb face = about.palette().color(QPalette::Button).rgb();
    const QImage twice(QStringLiteral(":/images/about@2x.png"));
    QCOMPARE(Differences(picture.toImage(), twice, qRgb(0, 128, 128)), 0);
    QCOMPARE(Rgb(picture.toImage()).pixel(0, 0), face);
}

void TestDoubleSizePictures::toolbarStripHasDoubleSizePieces()
{
    AppTestEnv env;
    CMainFrame::Host host;
    host.kind = []() { return 0; };
    host.title = QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO");
    CMainFrame frame(std::move(host));
    frame.setCentralWidget(new QWidget);
    // Left to right in the strip: new, save, cut, delete, help topics (the frame's own), undo, redo.
    const int ids[] = {ID_FILE_NEW_NUBO, ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_DELETE, ID_HELP_FINDER,
                       ID_EDIT_UNDO,     ID_EDIT_REDO};
    for (int i = 0; i < 7; ++i) {
        if (ids[i] != ID_HELP_FINDER)
            frame.Commands().Add({.id = ids[i], .picture = i, .action = []() {}});
    }
    QVERIFY(frame.Create());

    const QImage strip(QStringLiteral(":/images/toolbar@2x.png"));
    for (int i = 0; i < 7; ++i) {
        const QPixmap piece = frame.Commands().Action(ids[i])->icon().pixmap(QSize(16, 15), 2.0);
        QCOMPARE(piece.size(), QSize(32, 30));
        QCOMPARE(Differences(piece.toImage(), strip.copy(i * 32, 0, 32, 30)), 0);
    }
}

void TestDoubleSizePictures::toolCursorsPointWithTheTip_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QPoint>("tip"); // the tip in the double-size picture, as its generator draws it
    QTest::addRow("pencil") << int(kToolPencil) << QStringLiteral("pencil") << QPoint(2, 61);
    QTest::addRow("brush") << int(kToolBrush) << QStringLiteral("brush") << QPoint(2, 61);
    QTest::addRow("eraser") << int(kToolEraser) << QStringLiteral("eraser") << QPoint(4, 52);
}

void TestDoubleSizePictures::toolCursorsPointWithTheTip()
{
    QFETCH(int, tool);
    QFETCH(QString, picture);
    QFETCH(QPoint, tip);
    CGlyphEditCtrl canvas;
    canvas.resize(500, 500);
    canvas.SetGlyph(Blank(48));
    canvas.SetTool(tool);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QTest::mouseMove(&canvas, At(canvas, 5, 5));

    const QCursor cursor = canvas.cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    const QPixmap pixmap = cursor.pixmap();
    QCOMPARE(pixmap.size(), QSize(64, 64));
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
    QCOMPARE(Differences(pixmap.toImage(), QImage(QStringLiteral(":/glyph/cursor-%1@2x.png").arg(picture))),
             0);
    // The hot spot is in logical pixels; the screen pixels it covers hold the tip of the tool.
    const QRect covered(cursor.hotSpot() * 2, QSize(2, 2));
    QVERIFY2(covered.contains(tip), qPrintable(QStringLiteral("hot spot (%1, %2) misses the tip")
                                                   .arg(cursor.hotSpot().x())
                                                   .arg(cursor.hotSpot().y())));
    QVERIFY(qAlpha(pixmap.toImage().pixel(covered.topLeft())) > 0);
}

int main(int argc, char **argv)
{
    // The whole test runs on a screen of twice the pixel density.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDoubleSizePictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestDoubleSizePictures.moc"
