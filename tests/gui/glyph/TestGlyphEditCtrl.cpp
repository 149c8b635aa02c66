// The glyph edit canvas driven by synthetic mouse input: the drawing tools, the selection with its
// move, undo and quick-click deselection, the clipboard (own block and pictures), and the painting.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "GuiGlyphTestUtil.h"
#include "glyph/CGlyphEditCtrl.h"

using namespace nubo;
using namespace nubo::test;

// Drives a shown glyph canvas with synthetic mouse and key events and compares the resulting dots,
// selection, clipboard and pixels with worked-out values. A test gets its own canvas from
// MakeCanvas, so dots and undo steps do not carry over; the system clipboard is the one thing
// shared, and init empties it. Mouse positions are given in cells, but Selection() counts in half
// dots with an exclusive right and bottom: a band over cells 2 to 5 reads as 4 to 12. The fixed
// pixel positions hold only for the canvas size MakeCanvas sets up.
class TestGlyphEditCtrl : public QObject {
    Q_OBJECT

private:
    // A shown 500 × 500 canvas (a 480 grid: 10-pixel cells for 48 dots) editing glyph.
    std::unique_ptr<CGlyphEditCtrl> MakeCanvas(const CGlyph &glyph, int tool)
    {
        // The caller owns the canvas. It is shown and waited for because the tests send it real
        // window events; a canvas that is not exposed in time only logs a warning, so the test
        // goes on and fails later at its own checks.
        auto canvas = std::make_unique<CGlyphEditCtrl>();
        canvas->resize(500, 500);
        canvas->SetGlyph(glyph);
        canvas->SetTool(tool);
        canvas->show();
        if (!QTest::qWaitForWindowExposed(canvas.get()))
            qWarning("canvas not exposed");
        return canvas;
    }

    // The clipboard takes ownership of mime, so callers pass a fresh heap object and must not
    // delete it or use it again afterwards.
    static void PutOnClipboard(QMimeData *mime) { QGuiApplication::clipboard()->setMimeData(mime); }

private slots:
    // Qt Test calls this before every test function and every data row. Without it a glyph block
    // copied by one test could still be there when copyWithoutSelectionLeavesTheClipboardAlone
    // expects CanPaste() to be false.
    void init() { QGuiApplication::clipboard()->clear(); }

    void layoutFollowsTheWidgetSize()
    {
        auto canvas = MakeCanvas(Blank(48), kToolPencil);
        QCOMPARE(canvas->Layout().CellWidth(), 10);
        // The grid starts at pixel 6 and spans 48 cells of 10 pixels, so it ends at 6 + 480 = 486.
        QCOMPARE(canvas->Layout().GridRect(), (GlyphRect{6, 6, 486, 486}));
        canvas->resize(299, 1000);
        // The smaller side decides, and it is rounded down: 299 × 1000 gives a canvas of 200, not
        // 299 or 1000.
        QCOMPARE(canvas->Layout().CanvasSize(), 200);
        canvas->SetGlyph(Blank(16));
        canvas->resize(300, 300);
        // 16 cells of 18 pixels take 288 of the 300 pixels, so fewer dots give larger cells on a
        // smaller widget.
        QCOMPARE(canvas->Layout().CellWidth(), 18);
    }

    void pencilClickSetsOneDot()
    {
        auto canvas = MakeCanvas(Blank(48), kToolPencil);
        // The spy is connected after SetGlyph, so it counts only what the click causes. Press and
        // release together must report one change, not two.
        QSignalSpy changed(canvas.get(), &CGlyphEditCtrl::glyphChanged);
        Click(*canvas, 7, 9);
        QCOMPARE(CountDots(canvas->Glyph()), 1);
        QVERIFY(canvas->Glyph().GetDot(7, 9));
        QCOMPARE(changed.count(), 1);
        QVERIFY(canvas->CanUndo());
    }

    void brushClickSetsTwoByTwo()
    {
        auto canvas = MakeCanvas(Blank(48), kToolBrush);
        Click(*canvas, 3, 4);
        QCOMPARE(CountDots(canvas->Glyph()), 4);
        // The clicked cell is the top-left one of the block: (3, 4) also sets the cells to the
        // right, below and diagonally below.
        for (auto [x, y] : {std::pair{3, 4}, {4, 4}, {3, 5}, {4, 5}})
            QVERIFY(canvas->Glyph().GetDot(x, y));
    }

    void shapeDragsMatchTheGlyphDrawing_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addRow("line") << int(kToolLine) << QPoint(2, 3) << QPoint(20, 9);
        // Only x runs backwards here, from 5 to 2, while y grows from 5 to 8; this catches code
        // that swaps both corners together instead of sorting each axis.
        QTest::addRow("rectangle dragged backwards") << int(kToolRect) << QPoint(5, 5) << QPoint(2, 8);
        QTest::addRow("filled rectangle") << int(kToolFillRect) << QPoint(9, 2) << QPoint(1, 6);
        QTest::addRow("ellipse") << int(kToolEllipse) << QPoint(2, 2) << QPoint(14, 9);
        QTest::addRow("filled ellipse") << int(kToolFillEllipse) << QPoint(20, 20) << QPoint(4, 10);
    }

    void shapeDragsMatchTheGlyphDrawing()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        auto canvas = MakeCanvas(Blank(48), tool);
        // The stop halfway makes the canvas draw an intermediate shape first, for the line one
        // that ends at (11, 6). If that preview were kept, its dots would show up as a difference
        // from the expected glyph.
        Drag(*canvas, {from, (from + to) / 2, to});

        CGlyph expected = Blank(48);
        // The corners go to the glyph in drag order, unsorted, so canvas and expected glyph are
        // given the same start and end.
        const int x1 = from.x(), y1 = from.y(), x2 = to.x(), y2 = to.y();
        switch (tool) {
        case kToolLine:
            expected.DrawLine(x1, y1, x2, y2, 1);
            break;
        case kToolRect:
            expected.DrawBox(x1, y1, x2, y2);
            break;
        case kToolFillRect:
            expected.FillBox(x1, y1, x2, y2);
            break;
        case kToolEllipse:
            expected.DrawEllipse(x1, y1, x2, y2);
            break;
        // Stands for the filled ellipse, the one tool of the data table without its own case. A
        // row with another tool needs a case here, or it is compared with an ellipse.
        default:
            expected.FillEllipse(x1, y1, x2, y2);
            break;
        }
        QVERIFY(SameDots(canvas->Glyph(), expected));
        // The comparison above passes backwards corners to DrawBox as well, so a mistake there
        // would appear on both sides. This one uses sorted corners, (2, 5) to (5, 8), as an
        // independent check.
        if (tool == kToolRect) {
            CGlyph forwards = Blank(48);
            forwards.DrawBox(2, 5, 5, 8);
            QVERIFY(SameDots(canvas->Glyph(), forwards));
        }
    }

    void previewShowsWhileDraggingAndNothingIsKeptOnEscape()
    {
        auto canvas = MakeCanvas(Blank(48), kToolLine);
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, At(*canvas, 1, 1));
        QTest::mouseMove(canvas.get(), At(*canvas, 10, 1));
        // The line from x = 1 to x = 10 includes both ends, hence 10 dots. They are in
        // DisplayGlyph() only; Glyph() stays blank until the drag is completed.
        QCOMPARE(CountDots(canvas->DisplayGlyph()), 10);
        QVERIFY(canvas->Glyph().IsBlank());
        QTest::keyClick(canvas.get(), Qt::Key_Escape);
        // The button is still down when Escape cancels the drag, so the release arrives afterwards
        // and must not commit the line or leave an undo step.
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, At(*canvas, 10, 1));
        QVERIFY(canvas->Glyph().IsBlank());
        QVERIFY(canvas->DisplayGlyph().IsBlank());
        QVERIFY(!canvas->CanUndo());
    }

    void eraserClearsAlongItsPath()
    {
        CGlyph full = Blank(24);
        full.FillBox(0, 0, 23, 23);
        auto canvas = MakeCanvas(full, kToolEraser);
        // The path repeats its first cell and then jumps from x = 2 to x = 8 in one move. The
        // canvas has to fill in the cells between, as fast mouse movement does not report each of
        // them.
        Drag(*canvas, {{2, 5}, {2, 5}, {8, 5}});
        // Cells 2 to 8 of row 5 are seven dots, which leaves 576 - 7 = 569.
        QCOMPARE(CountDots(canvas->Glyph()), 24 * 24 - 7);
        for (int x = 2; x <= 8; ++x)
            QVERIFY(!canvas->Glyph().GetDot(x, 5));
        // One Undo brings back the whole stroke, not just its last cell.
        canvas->Undo();
        QVERIFY(SameDots(canvas->Glyph(), full));
    }

    void selectionDragMovesTheDotsAndUndoPutsThemBack()
    {
        // Each string is one row from the top, with '#' for a dot; rows and cells that are not
        // given stay blank. The pattern covers cells 2 to 5 both ways, exactly the band drawn
        // next.
        const CGlyph start = FromRows(48, {"", "", "  #  #", "   ##", "   ##", "  #  #"});
        auto canvas = MakeCanvas(start, kToolSelect);
        Band(*canvas, 2, 2, 5, 5); // over the pattern
        QCOMPARE(canvas->Selection(), (GlyphRect{4, 4, 12, 12}));

        Drag(*canvas, {{3, 3}, {5, 3}, {6, 3}}); // three cells right, pressed inside (not on a handle)
        QVERIFY(SameDots(canvas->Glyph(),
                         FromRows(48, {"", "", "     #  #", "      ##", "      ##", "     #  #"})));
        // Three cells are six half dots, so left goes from 4 to 10 and right from 12 to 18, while
        // top and bottom stay.
        QCOMPARE(canvas->Selection(), (GlyphRect{10, 4, 18, 12}));

        canvas->Undo();
        QVERIFY(SameDots(canvas->Glyph(), start));
        // Undo has to restore the selection together with the dots, otherwise the outline would
        // stay three cells away from the pattern.
        QCOMPARE(canvas->Selection(), (GlyphRect{4, 4, 12, 12}));
    }

    void quickClickOnTheSelectionDropsItAndASlowOneKeepsIt()
    {
        auto canvas = MakeCanvas(FromRows(48, {"##", "##"}), kToolSelect);
        Band(*canvas, 0, 0, 5, 5);
        QCOMPARE(canvas->Selection(), (GlyphRect{0, 0, 12, 12}));

        const QPoint inside = At(*canvas, 2, 2);
        QTest::mousePress(canvas.get(), Qt::LeftButton, {}, inside);
        // The delay makes QTest wait before the release, so the button is held 150 ms longer than
        // the double-click time. Such a press counts as a drag without movement and keeps the
        // selection.
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, inside, int(canvas->DoubleClickTime()) + 150);
        QVERIFY(canvas->HasSelection());

        QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, inside);
        QVERIFY(!canvas->HasSelection());
        // Dropping the selection must not touch the four dots, and neither press may record an
        // undo step, as nothing was drawn.
        QCOMPARE(CountDots(canvas->Glyph()), 4);
        QVERIFY(!canvas->CanUndo());
    }

    void leavingTheSelectionToolDropsTheSelection()
    {
        auto canvas = MakeCanvas(Blank(48), kToolSelect);
        canvas->SelectAll();
        QVERIFY(canvas->HasSelection());
        canvas->SetTool(kToolPencil);
        QVERIFY(!canvas->HasSelection());
    }

    void copyWithoutSelectionLeavesTheClipboardAlone()
    {
        auto canvas = MakeCanvas(Blank(16), kToolPencil);
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("kept"));
        PutOnClipboard(mime);
        canvas->CopySelection();
        canvas->CutSelection();
        // Neither copy nor cut may replace the clipboard with an empty block when nothing is
        // selected. Plain text on its own does not count as something to paste.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(!CGlyphEditCtrl::CanPaste());
    }

    void pasteBetweenSizesScalesTheSelection_data()
    {
        QTest::addColumn<bool>("scale");
        QTest::addColumn<int>("side");
        // The side is the width of the pasted area in dots: going from 16 to 32 dots doubles 5 to
        // 10, while without scaling it stays 5.
        QTest::addRow("scaled") << true << 10;
        QTest::addRow("as it is") << false << 5;
    }

    void pasteBetweenSizesScalesTheSelection()
    {
        QFETCH(bool, scale);
        QFETCH(int, side);
        // A 5 × 5 selection from a 16-dot glyph: a diagonal of dots.
        auto canvas = MakeCanvas(FromRows(16, {"#", " #", "  #", "   #", "    #"}), kToolSelect);
        Band(*canvas, 0, 0, 4, 4);
        QCOMPARE(canvas->Selection(), (GlyphRect{0, 0, 10, 10}));
        canvas->CopySelection();
        QVERIFY(CGlyphEditCtrl::CanPaste());

        CGlyph target = Blank(32);
        target.FillBox(20, 20, 31, 31); // dots outside the pasted area stay
        // Changing the glyph after the copy shows that the paste reads the clipboard and not the
        // canvas's former dots.
        canvas->SetGlyph(target);
        canvas->PasteClipboard(scale);
        QCOMPARE(canvas->Selection(), (GlyphRect{0, 0, 2 * side, 2 * side}));
        // Integer division maps each target cell back to its source cell. With factor 2, (2, 3)
        // gives 1 and 1, a dot, while (1, 2) gives 0 and 1, no dot; so each diagonal dot becomes a
        // 2 × 2 block.
        const int factor = side / 5;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                QCOMPARE(canvas->Glyph().GetDot(x, y), x / factor == y / factor);
        QVERIFY(canvas->Glyph().GetDot(25, 25));

        canvas->Undo();
        QVERIFY(SameDots(canvas->Glyph(), target));
        QVERIFY(!canvas->HasSelection());
    }

    void pictureWithoutScalingCoversOnlyTheTopRows()
    {
        CGlyph full = Blank(48);
        full.FillBox(0, 0, 47, 47);
        auto canvas = MakeCanvas(full, kToolPencil);
        // 100 × 20: white except a black column at x = 3 and a transparent column at x = 5.
        QImage picture(100, 20, QImage::Format_ARGB32);
        // Starting from a glyph full of dots shows that white pixels clear what lies below them
        // instead of being skipped.
        picture.fill(Qt::white);
        for (int y = 0; y < 20; ++y) {
            picture.setPixel(3, y, qRgb(0, 0, 0));
            // This pixel is black with alpha 0. It must come out as no dot, so the colour may not
            // be read without the alpha.
            picture.setPixel(5, y, qRgba(0, 0, 0, 0));
        }
        auto *mime = new QMimeData;
        mime->setImageData(picture);
        PutOnClipboard(mime);

        canvas->PasteClipboard(false);
        // Rows 0 to 19 come from the picture and keep only column 3; rows from 20 on keep their
        // old dots. The picture's columns from 48 on are cut off, so the selection is 48 × 20
        // dots, or 96 × 40 half dots.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                QCOMPARE(canvas->Glyph().GetDot(x, y), y >= 20 || x == 3);
        QCOMPARE(canvas->Selection(), (GlyphRect{0, 0, 96, 40}));
    }

    void pictureWithScalingFillsTheGlyph()
    {
        auto canvas = MakeCanvas(Blank(16), kToolPencil);
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Only the top-left quarter is dark. At 64 to 16, four pixels make one dot, so 32 pixels
        // become 8 dots a side and 64 in all; (7, 7) is the last dot inside and (8, 8) the first
        // outside.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, qRgb(10, 10, 10));
        auto *mime = new QMimeData;
        mime->setImageData(picture);
        PutOnClipboard(mime);
        canvas->PasteClipboard(true);
        QCOMPARE(CountDots(canvas->Glyph()), 64);
        QVERIFY(canvas->Glyph().GetDot(7, 7));
        QVERIFY(!canvas->Glyph().GetDot(8, 8));
    }

    void foreignGlyphBlocksAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("block");
        // The starting block for the rows below. Each row spoils it in one respect only, so a
        // refusal can be put down to that one change.
        QByteArray good(312, '\0');
        // Writes a 32-bit value with the lowest byte first, whatever the byte order of the
        // machine: 1000 becomes E8 03 00 00. The shift is done unsigned so that it is well defined
        // for negative values too.
        const auto put = [](QByteArray &b, int offset, int32_t v) {
            for (int i = 0; i < 4; ++i)
                b[offset + i] = char(uint32_t(v) >> (8 * i));
        };
        put(good, 8, 2);
        put(good, 12, 2);
        put(good, 16, 16);
        put(good, 20, 16);
        good[24] = char(0xC0);
        good[26] = char(0xC0);
        QTest::addRow("one byte short") << good.left(311);
        QTest::addRow("one byte long") << (good + QByteArray(1, '\0'));
        QByteArray wide = good;
        put(wide, 16, 49);
        QTest::addRow("49 dots wide") << wide;
        QByteArray tall = good;
        put(tall, 20, 4000);
        QTest::addRow("4000 dots high") << tall;
        QByteArray outside = good;
        put(outside, 8, 1000);
        QTest::addRow("selection far outside") << outside;
    }

    void foreignGlyphBlocksAreIgnored()
    {
        QFETCH(QByteArray, block);
        const CGlyph start = FromRows(16, {"", " #"});
        auto canvas = MakeCanvas(start, kToolPencil);
        auto *mime = new QMimeData;
        // The block goes in under the program's own clipboard type, so the paste has to judge its
        // contents and cannot dismiss it as an unknown format.
        mime->setData(QLatin1String(kGlyphClipMime), block);
        PutOnClipboard(mime);
        canvas->PasteClipboard(true);
        QVERIFY(SameDots(canvas->Glyph(), start));
        // A refused block must not leave an undo step that changes nothing.
        QVERIFY(!canvas->CanUndo());
    }

    void paintingShowsCellsDotsGridAndWorkspace()
    {
        auto canvas = MakeCanvas(FromRows(48, {"#"}), kToolPencil);
        const QImage shot = canvas->grab().toImage();
        const QColor grid = canvas->palette().color(QPalette::Disabled, QPalette::WindowText);
        const QColor workspace = canvas->palette().color(QPalette::Active, QPalette::Dark);
        // Masks out the alpha byte, leaving the plain RRGGBB value to compare. Positions are
        // pixels of the grabbed image, so they match the layout only at a device pixel ratio of 1.
        const auto rgb = [&shot](int x, int y) { return shot.pixel(x, y) & 0xFFFFFFu; };
        QCOMPARE(rgb(8, 8), 0x000000u);   // inside dot (0, 0)
        QCOMPARE(rgb(18, 18), 0xFFFFFFu); // inside dot (1, 1)
        for (int k = 0; k <= 48; ++k) {   // every boundary, right and bottom too
            // Boundary k lies at 6 + 10k, so k = 48 gives the closing line at 486. The other
            // coordinate, 100, falls between the lines at 96 and 106, so a crossing line cannot
            // make the check pass by accident.
            QCOMPARE(rgb(6 + 10 * k, 100), grid.rgb() & 0xFFFFFFu);
            QCOMPARE(rgb(100, 6 + 10 * k), grid.rgb() & 0xFFFFFFu);
        }
        // One point past the grid's end at 486 and one before its start at 6, so the margin is
        // checked on both sides.
        QCOMPARE(rgb(490, 490), workspace.rgb() & 0xFFFFFFu);
        QCOMPARE(rgb(2, 250), workspace.rgb() & 0xFFFFFFu);
    }

    void selectionOutlineHasHandles()
    {
        auto canvas = MakeCanvas(Blank(48), kToolSelect);
        Band(*canvas, 10, 10, 19, 19);
        // Cells 10 to 19 give 20 to 40 in half dots. On screen the left edge is at 6 + 10 × 10 =
        // 106, from which the handle's position follows.
        QCOMPARE(canvas->Selection(), (GlyphRect{20, 20, 40, 40}));
        const QImage shot = canvas->grab().toImage();
        // The top-left handle fills the corner inside the selection (client 106 … 111).
        QCOMPARE(shot.pixel(108, 108) & 0xFFFFFFu, 0x000000u);
        // Cells in the middle stay white.
        QCOMPARE(shot.pixel(158, 158) & 0xFFFFFFu, 0xFFFFFFu);
    }

    void cursorsFollowTheTool()
    {
        auto canvas = MakeCanvas(Blank(48), kToolPencil);
        QTest::mouseMove(canvas.get(), At(*canvas, 5, 5));
        QCOMPARE(canvas->cursor().shape(), Qt::BitmapCursor);
        // The hot spot is the pixel of the image that counts as the pointer position; if it moved,
        // the pencil would seem to draw beside its tip.
        QCOMPARE(canvas->cursor().hotSpot(), QPoint(1, 30));
        canvas->SetTool(kToolLine);
        QTest::mouseMove(canvas.get(), At(*canvas, 6, 5));
        QCOMPARE(canvas->cursor().shape(), Qt::CrossCursor);
        // 495 is inside the 500-pixel widget but past the grid's end at 486, so the drawing cursor
        // must give way to the arrow there.
        QTest::mouseMove(canvas.get(), QPoint(495, 495));
        QCOMPARE(canvas->cursor().shape(), Qt::ArrowCursor);
    }
};

// The .moc file is included here because a class with Q_OBJECT that is defined in a .cpp file
// needs its generated code in the same file.
QTEST_MAIN(TestGlyphEditCtrl)
#include "TestGlyphEditCtrl.moc"
