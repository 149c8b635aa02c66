// The picture buttons, the framed list and address box, the preview and its container.

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls/CNUBOButton.h"
#include "controls/CNUBOEdit.h"
#include "controls/CNUBOListBox.h"
#include "controls/CNUBORadioButton.h"
#include "controls/CStaticContainer.h"
#include "controls/CStaticPreview.h"
#include "controls/FormMetrics.h"
#include "glyph/MonoBitmap.h"

#include "../ThemeContrast.h"

using namespace nubo;

namespace {

// Three 4 × 4 pictures of one colour each; the normal one has a key-coloured top-left pixel.
struct Pictures {
    // Pictures owns this directory, and QTemporaryDir deletes it with its files on destruction, so
    // the three paths are good only while the Pictures object lives. It is also constructed before
    // the constructor body runs, which Make relies on.
    QTemporaryDir dir;
    QString normal, hot, pressed;

    Pictures()
    {
        normal = Make(QStringLiteral("n.png"), Qt::blue, true);
        hot = Make(QStringLiteral("h.png"), Qt::green, false);
        pressed = Make(QStringLiteral("p.png"), Qt::red, false);
    }
    // Writes one picture into the temporary directory and returns its full path. The .png suffix
    // selects the format; PNG is lossless, so the key colour and the fill colour come back from
    // the file exactly and can be compared pixel by pixel.
    QString Make(const QString &name, const QColor &colour, bool keyPixel)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        if (keyPixel)
            image.setPixel(0, 0, CNUBOButton::kTransparentKey);
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
};

// Paints the widget with its children into an image, whether or not it is on screen. Converting to
// RGB32 gives one known pixel layout; callers still mask with 0xFFFFFF so that the top byte never
// takes part in a comparison.
QImage Render(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Looks for an exact match, ignoring the top byte, so blended edge pixels of smoothed text do not
// count. QRect's bottom and right are the last row and column inside the area, hence the <= in
// both loops. The area must lie within the image.
bool HasColour(const QImage &image, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class has no data members, so every
// test builds the widgets it needs and none depends on what another left behind.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void buttonLoadsPicturesAndSizesToThem();
    void buttonWithMissingPictureHasNone();
    void hotLookChangesOnlyOnChange();
    void pictureFollowsState();
    void keyColourShowsBackground();
    void radioGroupChecksOneButton();
    void listDeactivationClearsSelection();
    void listDrawsGreyAndRedFrame();
    void editHighlightsOnlyWhileActiveAndFocused();
    void previewComposesGlyphPicture();
    void previewGlyphStandsOutInDarkThemes();
    void previewScrollRange();
    void previewClearShowsOnlyFrame();
    void containerLaysOutListAndPreview();
    void dialogUnitsOfFormFont();
};

void TestControls::buttonLoadsPicturesAndSizesToThem()
{
    Pictures p;
    CNUBOButton button;
    // Starts at a size unlike the 4 × 4 pictures, and is later moved off the origin, so the final
    // check shows both that SizeToContent changes the size and that it leaves the position alone.
    button.resize(40, 40);
    QVERIFY(button.LoadBitmaps(p.normal, p.hot, p.pressed, true));
    QVERIFY(button.HasFrame());
    button.move(5, 7);
    button.SizeToContent();
    QCOMPARE(button.geometry(), QRect(5, 7, 4, 4));
}

void TestControls::buttonWithMissingPictureHasNone()
{
    Pictures p;
    CNUBOButton button;
    // Only the hot picture is missing. The load is all or nothing: the normal and pressed files
    // exist, yet the button ends up with no images, and the frame asked for by the last argument
    // is not taken over either.
    QVERIFY(!button.LoadBitmaps(p.normal, p.dir.filePath(QStringLiteral("missing.png")), p.pressed, true));
    QVERIFY(!button.HasImages());
    QVERIFY(!button.HasFrame());
}

void TestControls::hotLookChangesOnlyOnChange()
{
    CNUBOButton button;
    QSignalSpy changes(&button, &CNUBOButton::hotChanged);
    // The second identical call must emit nothing, so the count is 1 after two calls and reaches 2
    // only when the look goes back.
    button.SetHot(true);
    button.SetHot(true);
    QCOMPARE(changes.count(), 1);
    QVERIFY(button.IsHot());
    button.SetHot(false);
    QCOMPARE(changes.count(), 2);
}

void TestControls::pictureFollowsState()
{
    CNUBOButton button;
    QCOMPARE(button.StateIndex(), 0);
    button.SetHot(true);
    QCOMPARE(button.StateIndex(), 1);
    // The button is still hot here, so index 2 shows that being down takes precedence over being
    // hot.
    button.setDown(true);
    QCOMPARE(button.StateIndex(), 2);

    // A checked radio button shows the pressed picture even when hot; an unchecked hot one the hot one.
    QWidget form;
    CNUBORadioButton a(&form), b(&form);
    a.setChecked(true);
    a.SetHot(true);
    b.SetHot(true);
    QCOMPARE(a.StateIndex(), 2);
    QCOMPARE(b.StateIndex(), 1);
}

void TestControls::keyColourShowsBackground()
{
    Pictures p;
    QWidget form;
    form.setAutoFillBackground(true);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, QColor(1, 2, 3));
    form.setPalette(pal);
    form.resize(10, 10);
    CNUBOButton button(&form);
    // Loaded without a frame and left at the form's origin, so form pixel (0, 0) is the picture's
    // key pixel and (1, 1) an ordinary blue one. The form is rendered, not the button, because its
    // background has to show through.
    QVERIFY(button.LoadBitmaps(p.normal, p.hot, p.pressed, false));
    button.SizeToContent();
    const QImage image = Render(&form);
    QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, QColor(1, 2, 3).rgb() & 0xFFFFFF);
    QCOMPARE(image.pixel(1, 1) & 0xFFFFFF, QColor(Qt::blue).rgb() & 0xFFFFFF);
}

void TestControls::radioGroupChecksOneButton()
{
    QWidget form;
    // The common parent is the only link the test gives these four buttons; no group object is set
    // up here.
    CNUBORadioButton file(&form), address(&form), name(&form), glyph(&form);
    file.setChecked(true);
    name.click();
    QVERIFY(name.isChecked());
    QVERIFY(!file.isChecked());
    QVERIFY(!address.isChecked());
    QVERIFY(!glyph.isChecked());
    name.click(); // checking a checked button keeps it checked
    QVERIFY(name.isChecked());
}

void TestControls::listDeactivationClearsSelection()
{
    CNUBOListBox list;
    for (int i = 0; i < 5; ++i)
        list.AddLine(QStringLiteral("%1").arg(i), 1);
    list.item(2)->setSelected(true);
    list.SetActive(false); // already inactive: the selection still goes
    QVERIFY(list.SelectedRows().isEmpty());
    list.SetActive(true);
    list.item(3)->setSelected(true);
    list.SetActive(true); // activating again (the list got the focus back) keeps the selection
    QCOMPARE(list.SelectedRows(), QList<int>({3}));
    list.SetActive(false);
    QVERIFY(list.SelectedRows().isEmpty());
    QVERIFY(!list.IsActive());
}

void TestControls::listDrawsGreyAndRedFrame()
{
    CNUBOListBox list;
    // Without smoothing, the glyph strokes are painted in the pure palette colour, which the exact
    // match in HasColour needs.
    QFont font = MainFormFont();
    font.setStyleStrategy(QFont::NoAntialias);
    list.setFont(font);
    list.resize(200, 120);
    list.AddLine(QStringLiteral("*01 ■■■■"), 0);
    list.AddLine(QStringLiteral("*02 ■■■■"), 1);
    list.SetHorizontalExtent(150);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SetActive(true);
    list.item(0)->setSelected(true);
    QApplication::processEvents();

    const QImage image = Render(&list);
    const QPalette &pal = list.palette();
    // visualItemRect answers in viewport coordinates, while the image covers the whole list
    // including its border, so both rows are shifted by the viewport's position.
    const QRect row0 = list.visualItemRect(list.item(0)).translated(list.viewport()->pos());
    const QRect row1 = list.visualItemRect(list.item(1)).translated(list.viewport()->pos());
    // A selected line with bit 0 clear: grey text on the highlight colour.
    QVERIFY(HasColour(image, row0, pal.color(QPalette::Active, QPalette::Highlight).rgb()));
    // The grey is the palette's disabled text colour although the list itself is enabled. The next
    // check rules out the usual text colour of a selected line.
    QVERIFY(HasColour(image, row0, pal.color(QPalette::Disabled, QPalette::Text).rgb()));
    QVERIFY(!HasColour(image, row0, pal.color(QPalette::Active, QPalette::HighlightedText).rgb()));
    // An unselected normal line: window text.
    QVERIFY(HasColour(image, row1, pal.color(QPalette::Active, QPalette::Text).rgb()));
    // The active list's red frame along every edge.
    QCOMPARE(image.pixel(0, 60) & 0xFFFFFF, 0xFF0000u);
    // The last column and row of the 200 × 120 list are 199 and 119.
    QCOMPARE(image.pixel(199, 60) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(100, 0) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(100, 119) & 0xFFFFFF, 0xFF0000u);
    list.SetActive(false);
    QVERIFY((Render(&list).pixel(0, 60) & 0xFFFFFF) != 0xFF0000u);
}

void TestControls::editHighlightsOnlyWhileActiveAndFocused()
{
    QWidget window;
    CNUBOEdit edit(&window);
    QLineEdit other(&window);
    other.move(0, 40);
    window.show();
    // A widget reports hasFocus only in the active window, so the focus checks below would time
    // out without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Parks the focus elsewhere before the spy is created, so that any focus the edit got during
    // window activation is not counted.
    other.setFocus();
    QTRY_VERIFY(other.hasFocus());
    const QPalette app = QApplication::palette();
    QSignalSpy entered(&edit, &CNUBOEdit::focusEntered);

    edit.SetActive(true);
    QCOMPARE(edit.palette().color(QPalette::Base), app.color(QPalette::Button));
    QCOMPARE(Render(&edit).pixel(0, 5) & 0xFFFFFF, 0xFF0000u);
    edit.setFocus();
    QTRY_VERIFY(edit.hasFocus());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(edit.palette().color(QPalette::Base), app.color(QPalette::Highlight));
    other.setFocus();
    QTRY_VERIFY(!edit.hasFocus());
    QCOMPARE(edit.palette().color(QPalette::Base), app.color(QPalette::Button));
    // The red frame stays while the pane is active.
    QCOMPARE(Render(&edit).pixel(0, 5) & 0xFFFFFF, 0xFF0000u);
    // The other half of the condition: above, the edit was active without focus; now it has focus
    // without being active. Neither alone gives the highlight colour.
    edit.SetActive(false);
    edit.setFocus();
    QTRY_VERIFY(edit.hasFocus());
    QCOMPARE(edit.palette().color(QPalette::Base), app.color(QPalette::Button));
}

void TestControls::previewComposesGlyphPicture()
{
    CStaticPreview preview;
    MonoBitmap full;
    QVERIFY(full.Create(16, 16));
    full.Fill(true);
    // Only the first bitmap: still a 144-dot picture, the large square stays blank.
    QCOMPARE(preview.SetGlyphImages(&full, nullptr), 144);
    const MonoBitmap &picture = preview.Picture();
    QCOMPARE(picture.Width(), 144);
    QCOMPARE(picture.Height(), 96);
    // The 16 × 16 bitmap is doubled to 32 × 32 and sits at the bottom left, x 0 to 31 and y 64 to
    // 95. The checks take two opposite corners and the dots just outside them.
    QVERIFY(picture.GetDot(0, 64));
    QVERIFY(picture.GetDot(31, 95));
    QVERIFY(!picture.GetDot(32, 95));
    QVERIFY(!picture.GetDot(0, 63));
    QVERIFY(!picture.GetDot(100, 50));
    // Only the second: the 96-dot square from x 48.
    QCOMPARE(preview.SetGlyphImages(nullptr, &full), 144);
    // Enlarged six times, 16 dots become 96, filling x 48 to 143 and the full height. That is
    // where the width comes from: 48 + 96 = 144.
    QVERIFY(preview.Picture().GetDot(48, 0));
    QVERIFY(preview.Picture().GetDot(143, 95));
    QVERIFY(!preview.Picture().GetDot(47, 0));
    QVERIFY(!preview.Picture().GetDot(10, 80));
    // Neither: no picture.
    MonoBitmap empty;
    // A bitmap that was never created counts like a null pointer, and the returned width is 0.
    QCOMPARE(preview.SetGlyphImages(&empty, nullptr), 0);
    QVERIFY(!preview.HasPicture());
}

void TestControls::previewGlyphStandsOutInDarkThemes()
{
    MonoBitmap blank;
    QVERIFY(blank.Create(96, 96));
    MonoBitmap ink = blank;
    // Sets every third column, 32 columns of 96 dots. The two previews differ only in these dots,
    // so the text, equal in both, drops out of the comparison.
    for (int i = 0; i < 96; i += 3)
        for (int j = 0; j < 96; ++j)
            ink.SetDot(i, j, true);
    for (const test::Theme &theme : test::DarkThemes()) {
        CStaticPreview preview;
        preview.setPalette(theme.palette);
        preview.resize(300, 160);
        preview.SetPreview({QStringLiteral("ABC")}, &blank, &blank);
        QVERIFY(preview.HasPicture());
        const QImage paper = Render(&preview);
        preview.SetPreview({QStringLiteral("ABC")}, &ink, &ink);
        const auto [contrast, changed] = test::InkContrast(paper, Render(&preview));
        // Checked before the contrast, so that a glyph that is hardly drawn fails here and the
        // ratio is not judged on a few stray pixels.
        QVERIFY2(changed > 1000, theme.name);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QStringLiteral("%1: %2:1").arg(QLatin1String(theme.name)).arg(contrast)));
    }
}

void TestControls::previewScrollRange()
{
    CStaticPreview preview;
    preview.resize(208, 60);
    const int c = preview.fontMetrics().horizontalAdvance(QChar(0x3000));
    // A line exactly 300 pixels wide, made of full-width blanks and one narrow tail.
    QString line;
    while (preview.fontMetrics().horizontalAdvance(line + QChar(0x3000)) <= 300)
        line += QChar(0x3000);
    while (preview.fontMetrics().horizontalAdvance(line) < 300)
        line += QLatin1Char(' ');
    // The tail of narrow blanks can step past 300 in some fonts, so the checks use the measured
    // width. If w were 300 and c 12, the extent would be 314 and the bar's maximum 314 - 208 =
    // 106.
    const int w = preview.fontMetrics().horizontalAdvance(line);
    preview.SetPreview({line}, nullptr, nullptr);
    QCOMPARE(preview.ScrollExtent(), w + c + 2);
    QScrollBar *bar = preview.horizontalScrollBar();
    QCOMPARE(bar->maximum(), w + c + 2 - 208);
    QCOMPARE(bar->pageStep(), 208);
    QVERIFY(bar->isEnabled());
    // Dragging the thumb scrolls only on release.
    QVERIFY(!bar->hasTracking());
    // With tracking off, moving the held slider changes its position but not the bar's value;
    // letting go commits the 20.
    bar->setSliderDown(true);
    bar->setSliderPosition(20);
    QCOMPARE(preview.ScrollPosition(), 0);
    bar->setSliderDown(false);
    QCOMPARE(preview.ScrollPosition(), 20);
}

void TestControls::previewClearShowsOnlyFrame()
{
    CStaticPreview preview;
    preview.resize(120, 80);
    MonoBitmap full;
    QVERIFY(full.Create(16, 16));
    full.Fill(true);
    preview.SetPreview({QStringLiteral("あいうえお")}, &full, &full);
    preview.horizontalScrollBar()->setValue(5);
    preview.ClearPreview();
    QVERIFY(preview.Lines().isEmpty());
    QVERIFY(!preview.HasPicture());
    QCOMPARE(preview.ScrollPosition(), 0);
    QVERIFY(!preview.horizontalScrollBar()->isEnabled());
    // Inside the frame only the face colour remains.
    const QImage image = preview.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = preview.palette().color(QPalette::Button).rgb() & 0xFFFFFF;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            QCOMPARE(image.pixel(x, y) & 0xFFFFFF, face);
}

void TestControls::containerLaysOutListAndPreview()
{
    QWidget form;
    CNUBOListBox list(&form);
    CStaticPreview preview(&form);
    CStaticContainer container;
    container.LinkPanes(&list, &preview);
    QCOMPARE(list.Container(), &container);
    QCOMPARE(preview.Container(), &container);
    // The scroll bar's height is asked for, not written as a number, and all expected values build
    // on it. If s were 16, p would be 68: the preview would start at 320 - 68 = 252 and the list
    // would get 232 pixels.
    const int s = CStaticContainer::ScrollBarHeight();

    container.SetGeometry(QRect(10, 20, 100, 300));
    container.SetPreviewHeight(50);
    const int p = 50 + s + 2;
    QCOMPARE(preview.geometry(), QRect(10, 320 - p, 100, p));
    QCOMPARE(list.geometry(), QRect(10, 20, 100, 300 - p));

    // A container moved lower than the preview plus a scroll bar and 6 pixels keeps that height.
    container.SetGeometry(QRect(10, 20, 120, 30));
    // The requested height of 30 is raised to s + 6 + p, which would be 90 for s = 16. The preview
    // keeps its p pixels and the list gets the remaining s + 6.
    QCOMPARE(container.Geometry().height(), s + 6 + p);
    QCOMPARE(preview.height(), p);
    QCOMPARE(preview.geometry().bottom(), container.Geometry().bottom());
    QCOMPARE(list.geometry().bottom() + 1, preview.geometry().top());
    QCOMPARE(list.width(), 120);
}

void TestControls::dialogUnitsOfFormFont()
{
    const FormMetrics dlu(MainFormFont());
    QVERIFY(dlu.BaseUnitX() > 0);
    QVERIFY(dlu.BaseUnitY() > 0);
    // Four horizontal or eight vertical dialog units make one base unit.
    QCOMPARE(dlu.MapX(4), dlu.BaseUnitX());
    QCOMPARE(dlu.MapY(8), dlu.BaseUnitY());
    // Each edge is rounded on its own.
    const QRect r = dlu.MapRect(99, 53, 104, 171);
    // The arguments are left, top, width and height, so the far edges are 99 + 104 = 203 and 53 +
    // 171 = 224. Mapping edges instead of sizes lets rectangles that share an edge meet without a
    // gap. Left plus width is used because QRect::right() is one less.
    QCOMPARE(r.left(), dlu.MapX(99));
    QCOMPARE(r.left() + r.width(), dlu.MapX(203));
    QCOMPARE(r.top() + r.height(), dlu.MapY(224));
}

// Creates the QApplication that widgets need before running the tests. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestControls)
#include "TestControls.moc"
