// Draws every picture of the main window, the splash, the About box, the program icon and the icon of
// .zvd documents, and saves them as PNG files into the folder given on the command line. The rendered
// files are kept in the repository; run resources/images/make-images.sh after changing a drawing here.
//
// The interface pictures are drawn twice: name.png at their size on the screen and name@2x.png at
// twice that for screens with a device pixel ratio of 2 (the same drawing, scaled before it is drawn).
// The document icons go into the subfolder mimetypes/, one file per icon size.
//
// Button pictures keep the transparent key colour RGB(212, 0, 127) where the dialog background shows
// through; the About picture keeps RGB(0, 128, 128) where the button face shows through.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// RenderKeyed writes RGB888 pictures without an alpha channel, so this exact colour is their only
// mark of transparency. It is written unblended and PNG keeps it unchanged. An opaque shape drawn
// in the same colour could not be told apart from the background.
const QColor kButtonKey(212, 0, 127);
const QColor kAboutKey(0, 128, 128);
// RenderKeyed blends partly transparent edge pixels onto this grey.
const QColor kFace(240, 240, 240);

// main sets this once before any picture is made, and Save resolves every name against it.
QString g_outDir;

// Returns false after printing the path, so callers only have to pass the result on to main's exit
// code.
bool Save(const QImage &image, const QString &name)
{
    const QString path = QDir(g_outDir).filePath(name);
    // QImage::save creates no folders, so the parent of the file is made first. Names such as
    // mimetypes/... depend on this. mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Saves name.png drawn at scale 1 and name@2x.png drawn at scale 2.
bool SaveBothScales(const QString &name, const std::function<QImage(int scale)> &render)
{
    // The && stops at the first failure: if the scale 1 file cannot be written, the scale 2
    // picture is not even rendered.
    return Save(render(1), name + QStringLiteral(".png")) &&
           Save(render(2), name + QStringLiteral("@2x.png"));
}

// Renders with anti-aliasing onto a transparent image of w x h times scale, drawing in w x h
// coordinates, then replaces every pixel that is mostly transparent by the key colour and puts the
// rest on the face colour, so no key-coloured fringe remains around the shapes.
QImage RenderKeyed(int w, int h, const QColor &key, const std::function<void(QPainter &)> &draw,
                   int scale = 1)
{
    // Only the image grows with scale. A 48 x 48 button at scale 2 gets 96 x 96 pixels, while draw
    // still works in 48 x 48 coordinates.
    QImage argb(w * scale, h * scale, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. Without this fill the untouched corners would not
    // reliably turn into the key colour below.
    argb.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter p(&argb);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scaling the painter, rather than the finished image, enlarges pen widths and text along
        // with the shapes and keeps the edges sharp.
        p.scale(scale, scale);
        draw(p);
    }
    QImage out(argb.width(), argb.height(), QImage::Format_RGB888);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            // Alpha runs from 0 to 255, so 109 becomes key colour and 110 is kept. A translucent
            // shape below 110 therefore survives only when it lies on something more opaque, as
            // the icons do on their plates.
            if (c.alpha() < 110) {
                out.setPixelColor(x, y, key);
                continue;
            }
            const double a = c.alphaF();
            // The colour is not yet multiplied by its alpha, so both parts are weighted here. Red
            // 40 at alpha 128 gives 40 * 0.502 + 240 * 0.498 = 139.6, cut to 139. Fully opaque
            // pixels keep their colour.
            out.setPixelColor(x, y,
                              QColor(int(c.red() * a + kFace.red() * (1 - a)),
                                     int(c.green() * a + kFace.green() * (1 - a)),
                                     int(c.blue() * a + kFace.blue() * (1 - a))));
        }
    }
    return out;
}

// The size is in pixels, not points, so it does not depend on the resolution of the image or
// screen and grows only with the painter's scale. Where the family is not installed Qt substitutes
// another one, and the pictures come out different.
QFont UiFont(int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The values are also indexes: MakeButtons counts from 0 to 2, casts the number to State and uses
// the same number to pick the file name suffix. A new order here needs the same order there.
enum State { Normal = 0, Hot = 1, Pressed = 2 };

// The four colours are filled in by position in ButtonPalette, so the order of the members
// matters. Top and bottom are the ends of the plate's gradient.
struct Palette {
    QColor top, bottom, border, text;
};

// The plate and the caption both take their colours from here, which keeps them readable together.
// Pressed turns the gradient round, dark at the top, and has a white caption to go with it.
Palette ButtonPalette(State s)
{
    switch (s) {
    case Hot:
        return {QColor(255, 248, 225), QColor(255, 214, 140), QColor(224, 140, 20), QColor(60, 40, 10)};
    case Pressed:
        return {QColor(40, 96, 176), QColor(86, 150, 224), QColor(20, 60, 120), QColor(255, 255, 255)};
    // Normal shares its branch with default, so a State cast from an unexpected number still gets
    // a palette.
    case Normal:
    default:
        return {QColor(252, 252, 252), QColor(214, 222, 234), QColor(130, 142, 160), QColor(30, 40, 60)};
    }
}

// Fills r with the state's gradient and lays a fading white layer on top. It leaves the painter
// without a pen and with the highlight as brush, so whatever is drawn next must set its own. The
// radius must be more than 1, because the highlight uses radius - 1.
void DrawPlate(QPainter &p, const QRectF &r, State s, qreal radius)
{
    const Palette pal = ButtonPalette(s);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pal.top);
    g.setColorAt(1, pal.bottom);
    p.setPen(QPen(pal.border, 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // A soft highlight on the upper half gives the plate some depth.
    QRectF gloss(r.left() + 2, r.top() + 1.5, r.width() - 4, r.height() * 0.45);
    QLinearGradient gg(gloss.topLeft(), gloss.bottomLeft());
    // On the dark pressed plate the highlight starts at alpha 60 instead of 150, as a stronger one
    // would wash out the sunken look. Either way it fades to nothing at its lower edge.
    gg.setColorAt(0, QColor(255, 255, 255, s == Pressed ? 60 : 150));
    gg.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gg);
    p.drawRoundedRect(gloss, radius - 1, radius - 1);
}

// ---- small icons drawn into a square --------------------------------------------------------------

void IconLabelTape(QPainter &p, const QRectF &r, State s)
{
    // A label file: a strip of tape with printed lines.
    const QColor ink = s == Pressed ? QColor(255, 255, 255) : QColor(40, 80, 150);
    // Starting 0.28 of the height above the centre with a height of 0.56 centres the tape. In
    // KindButton's 36 x 32 square at y = 8 it runs from about 15 to 33.
    QRectF tape(r.left(), r.center().y() - r.height() * 0.28, r.width(), r.height() * 0.56);
    p.setPen(QPen(ink, 1.4));
    // Alpha 40 lets the blue of the pressed plate shine through. The opaque plate below keeps
    // these pixels above RenderKeyed's limit.
    p.setBrush(s == Pressed ? QColor(255, 255, 255, 40) : QColor(255, 255, 255));
    p.drawRoundedRect(tape, 3, 3);
    p.setPen(
        QPen(s == Pressed ? QColor(255, 230, 120) : QColor(230, 120, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The printed lines stay 5 units clear of both ends. With the tape from x = 10 to 46 the first
    // runs from 15 to 41, and the second stops after 60 percent of that, at 30.6.
    const qreal x0 = tape.left() + 5, x1 = tape.right() - 5;
    p.drawLine(QPointF(x0, tape.top() + tape.height() * 0.35),
               QPointF(x1, tape.top() + tape.height() * 0.35));
    p.drawLine(QPointF(x0, tape.top() + tape.height() * 0.68),
               QPointF(x0 + (x1 - x0) * 0.6, tape.top() + tape.height() * 0.68));
}

// The envelope scales with r, but the mark in its corner has a fixed size, so the picture suits
// rectangles of about the size KindButton passes.
void IconEnvelope(QPainter &p, const QRectF &r, State s)
{
    const QColor ink = s == Pressed ? QColor(255, 255, 255) : QColor(40, 80, 150);
    QRectF env(r.left(), r.top() + r.height() * 0.18, r.width(), r.height() * 0.64);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(s == Pressed ? QColor(255, 255, 255, 40) : QColor(255, 255, 255));
    p.drawRect(env);
    // The flap is an open path of two strokes. drawPath would fill it as if it were closed, hence
    // the empty brush below; on a pressed button a second translucent layer would show as a
    // lighter triangle.
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + env.height() * 0.55);
    flap.lineTo(env.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    // The postal mark in the corner.
    p.setPen(QPen(s == Pressed ? QColor(255, 230, 120) : QColor(210, 40, 40), 1.6));
    // The mark reaches 4 units below cy, so with cy 6 above the lower edge it ends 2 units inside
    // the envelope.
    const qreal cx = env.left() + 6, cy = env.bottom() - 6;
    p.drawLine(QPointF(cx - 3, cy - 3), QPointF(cx + 3, cy - 3));
    p.drawLine(QPointF(cx - 3, cy), QPointF(cx + 3, cy));
    p.drawLine(QPointF(cx, cy), QPointF(cx, cy + 4));
}

// The person and the start of the text lines sit at fixed distances from the left edge, while the
// lines end relative to the right edge. The tag must be wider than 25 units, or the second line
// (from 17 to width - 8) would run backwards.
void IconNameTag(QPainter &p, const QRectF &r, State s)
{
    const QColor ink = s == Pressed ? QColor(255, 255, 255) : QColor(40, 80, 150);
    QRectF tag(r.left() + 2, r.top() + r.height() * 0.2, r.width() - 4, r.height() * 0.62);
    p.setPen(QPen(ink, 1.4));
    p.setBrush(s == Pressed ? QColor(255, 255, 255, 40) : QColor(255, 255, 255));
    p.drawRoundedRect(tag, 4, 4);
    // A little person and a text line.
    const QColor accent = s == Pressed ? QColor(255, 230, 120) : QColor(40, 150, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(tag.left() + 8, tag.top() + tag.height() * 0.38), 3.2, 3.2);
    QPainterPath body;
    body.addRoundedRect(QRectF(tag.left() + 3, tag.top() + tag.height() * 0.58, 10, 6), 3, 3);
    p.drawPath(body);
    // The person was drawn without an outline, so a pen has to be set again before the lines.
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(tag.left() + 17, tag.center().y() - 2),
               QPointF(tag.right() - 4, tag.center().y() - 2));
    p.drawLine(QPointF(tag.left() + 17, tag.center().y() + 4),
               QPointF(tag.right() - 8, tag.center().y() + 4));
}

void IconGlyphGrid(QPainter &p, const QRectF &r, State s)
{
    // A dot grid with a character drawn into it.
    const QColor ink = s == Pressed ? QColor(255, 255, 255) : QColor(40, 80, 150);
    const int n = 7;
    // The shorter side decides, which keeps the cells square: min(36, 32) / 7 is about 4.57 units.
    const qreal cell = qMin(r.width(), r.height()) / n;
    // Centres the grid in r. With r from (10, 8) and 36 x 32 large, the grid starts at (12, 8).
    const QPointF o(r.center().x() - cell * n / 2, r.center().y() - cell * n / 2);
    // One string per row, read as rows[y][x], with # for an inked cell. Each string needs n
    // characters, because the loop below reads n of them without checking the length.
    static const char *rows[n] = {"..#....", "######.", "..#..#.", ".#...#.",
                                  ".#..#..", "#..##..", "......."};
    p.setPen(QPen(s == Pressed ? QColor(255, 255, 255, 90) : QColor(170, 180, 200), 0.6));
    p.setBrush(s == Pressed ? QColor(255, 255, 255, 30) : QColor(255, 255, 255));
    p.drawRect(QRectF(o, QSizeF(cell * n, cell * n)));
    // Starts at 1 because the rectangle above has already drawn the outer frame.
    for (int i = 1; i < n; ++i) {
        p.drawLine(QPointF(o.x() + i * cell, o.y()), QPointF(o.x() + i * cell, o.y() + n * cell));
        p.drawLine(QPointF(o.x(), o.y() + i * cell), QPointF(o.x() + n * cell, o.y() + i * cell));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Inked cells are drawn half a unit smaller on each side, so the grid lines stay visible
    // between them.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (rows[y][x] == '#')
                p.drawRect(QRectF(o.x() + x * cell + 0.5, o.y() + y * cell + 0.5, cell - 1, cell - 1));
}

// Draws the pencil lying along the x axis around the origin and lets the painter turn it. Only the
// width of r sets the size; the height just helps to find the centre.
void IconPencil(QPainter &p, const QRectF &r, State s)
{
    // The move and the rotation must not reach the caption that KindButton draws afterwards, so
    // the painter's state is put back at the end.
    p.save();
    p.translate(r.center());
    // With y running downwards a negative angle turns anticlockwise, so the tip at positive x
    // points to the upper right.
    p.rotate(-45);
    const qreal len = r.width() * 1.1, th = r.width() * 0.28;
    // The shaft takes 72 percent of the length and the tip the rest. For a width of 31 the length
    // is 34.1: the shaft ends at about 7.5 and the point lies at 17.05.
    QRectF shaft(-len / 2, -th / 2, len * 0.72, th);
    p.setPen(QPen(s == Pressed ? QColor(255, 255, 255) : QColor(120, 70, 10), 1.2));
    p.setBrush(s == Pressed ? QColor(255, 210, 90) : QColor(250, 190, 50));
    p.drawRect(shaft);
    // The eraser is added to the left of the shaft, outside len, so the whole pencil is longer
    // than len by 0.6 * th.
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(-len / 2 - th * 0.6, -th / 2, th * 0.6, th));
    QPainterPath tip;
    tip.moveTo(shaft.right(), -th / 2);
    tip.lineTo(len / 2, 0);
    tip.lineTo(shaft.right(), th / 2);
    tip.closeSubpath();
    p.setBrush(QColor(245, 225, 190));
    p.drawPath(tip);
    p.restore();
}

// Paints from back to front: rear flap, document, front flap. The document spans 10 to 60 percent
// of the height and the front starts at 45 percent, so its lower part is hidden and it seems to
// stick out.
void IconFolder(QPainter &p, const QRectF &r, State s)
{
    Q_UNUSED(s);
    QPainterPath back;
    back.moveTo(r.left(), r.top() + r.height() * 0.18);
    back.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.18);
    back.lineTo(r.left() + r.width() * 0.46, r.top() + r.height() * 0.30);
    back.lineTo(r.right(), r.top() + r.height() * 0.30);
    back.lineTo(r.right(), r.bottom() - r.height() * 0.1);
    back.lineTo(r.left(), r.bottom() - r.height() * 0.1);
    back.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 10), 1.2));
    p.setBrush(QColor(240, 190, 70));
    p.drawPath(back);
    // A document sticking out of the folder.
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(90, 110, 140), 1));
    p.drawRect(
        QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.1, r.width() * 0.55, r.height() * 0.5));
    QPainterPath front;
    front.moveTo(r.left() + r.width() * 0.08, r.top() + r.height() * 0.45);
    // The front leans past the right edge of r by 4 percent of its width, about one unit in
    // SmallButton, which leaves a margin of 6 for this.
    front.lineTo(r.right() + r.width() * 0.04, r.top() + r.height() * 0.45);
    front.lineTo(r.right() - r.width() * 0.06, r.bottom() - r.height() * 0.1);
    front.lineTo(r.left(), r.bottom() - r.height() * 0.1);
    front.closeSubpath();
    QLinearGradient g(front.boundingRect().topLeft(), front.boundingRect().bottomLeft());
    g.setColorAt(0, QColor(255, 220, 110));
    g.setColorAt(1, QColor(240, 180, 50));
    p.setPen(QPen(QColor(150, 100, 10), 1.2));
    p.setBrush(g);
    p.drawPath(front);
}

// The body and tape scale with r, while the lamp, margins and line widths are fixed. SmallButton
// draws it 26 units wide and Splash 90 wide, where those details look relatively finer. The state
// changes nothing here.
void IconPrinter(QPainter &p, const QRectF &r, State s)
{
    Q_UNUSED(s);
    // A compact label printer with tape coming out of the front.
    QRectF body(r.left(), r.top() + r.height() * 0.25, r.width(), r.height() * 0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(120, 160, 215));
    g.setColorAt(1, QColor(45, 85, 150));
    p.setPen(QPen(QColor(25, 45, 90), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(body, 3, 3);
    p.setBrush(QColor(210, 225, 240));
    p.drawRect(QRectF(body.left() + 4, body.top() + 3, body.width() * 0.45, body.height() * 0.35));
    p.setBrush(QColor(90, 220, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(body.right() - 5, body.top() + 5), 2, 2);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(255, 255, 255));
    // The tape starts one unit inside the body and is painted after it, so no gap shows where it
    // comes out.
    QRectF tape(r.left() + r.width() * 0.18, body.bottom() - 1, r.width() * 0.64, r.height() * 0.22);
    p.drawRect(tape);
    p.setPen(QPen(QColor(30, 30, 30), 1.4));
    p.drawLine(QPointF(tape.left() + 3, tape.center().y()), QPointF(tape.right() - 4, tape.center().y()));
}

// The outline mirrors itself around cy. In SquareButton's 30 x 24 box at (9, 5), cy is 17, the
// shaft runs from y = 13.16 to 20.84 and the head from 7.88 to 26.12, starting at x = 25.5.
void IconArrowRight(QPainter &p, const QRectF &r, State s)
{
    QPainterPath a;
    const qreal cy = r.center().y(), h = r.height();
    a.moveTo(r.left(), cy - h * 0.16);
    a.lineTo(r.left() + r.width() * 0.55, cy - h * 0.16);
    a.lineTo(r.left() + r.width() * 0.55, cy - h * 0.38);
    a.lineTo(r.right(), cy);
    a.lineTo(r.left() + r.width() * 0.55, cy + h * 0.38);
    a.lineTo(r.left() + r.width() * 0.55, cy + h * 0.16);
    a.lineTo(r.left(), cy + h * 0.16);
    a.closeSubpath();
    // The gradient spans all of r, so the arrow shows only its middle part, from 12 to 88 percent
    // of the height.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, s == Pressed ? QColor(255, 230, 140) : QColor(110, 200, 110));
    g.setColorAt(1, s == Pressed ? QColor(240, 170, 40) : QColor(30, 130, 50));
    p.setPen(QPen(s == Pressed ? QColor(255, 255, 255) : QColor(20, 90, 30), 1.2));
    p.setBrush(g);
    p.drawPath(a);
}

void IconCopy(QPainter &p, const QRectF &r, State s)
{
    const QColor edge = s == Pressed ? QColor(255, 255, 255) : QColor(60, 80, 120);
    // The second page is shifted by 30 percent of the width and 25 percent of the height and
    // painted over the first. Together they fill 92 by 97 percent of r.
    for (int i = 0; i < 2; ++i) {
        QRectF page(r.left() + i * r.width() * 0.3, r.top() + i * r.height() * 0.25, r.width() * 0.62,
                    r.height() * 0.72);
        p.setPen(QPen(edge, 1.2));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(page);
        p.setPen(QPen(QColor(120, 150, 200), 1));
        // Dividing by 4.5 puts the lines at about 22, 44 and 67 percent of the page and leaves
        // more room at the bottom than at the top.
        for (int l = 1; l <= 3; ++l)
            p.drawLine(QPointF(page.left() + 3, page.top() + l * page.height() / 4.5),
                       QPointF(page.right() - 3, page.top() + l * page.height() / 4.5));
    }
}

// The page is painted last, so it covers the lower right of the board and looks as if it lies on
// top.
void IconPaste(QPainter &p, const QRectF &r, State s)
{
    const QColor edge = s == Pressed ? QColor(255, 255, 255) : QColor(90, 60, 20);
    QRectF board(r.left() + r.width() * 0.05, r.top() + r.height() * 0.1, r.width() * 0.7, r.height() * 0.88);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(QColor(200, 150, 90));
    p.drawRoundedRect(board, 2, 2);
    p.setBrush(QColor(170, 170, 180));
    // The clip has a fixed size of 10 x 5, is centred on the board and sticks out 2 units above
    // it.
    p.drawRect(QRectF(board.center().x() - 5, board.top() - 2, 10, 5));
    QRectF page(r.left() + r.width() * 0.38, r.top() + r.height() * 0.35, r.width() * 0.58,
                r.height() * 0.62);
    p.setPen(QPen(QColor(60, 80, 120), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(page);
    p.setPen(QPen(QColor(120, 150, 200), 1));
    for (int l = 1; l <= 3; ++l)
        p.drawLine(QPointF(page.left() + 3, page.top() + l * page.height() / 4.5),
                   QPointF(page.right() - 3, page.top() + l * page.height() / 4.5));
}

// ---- the button families ------------------------------------------------------------------------

using IconFn = void (*)(QPainter &, const QRectF &, State);

// Plate, icon and caption are drawn in this order because each lies on the one before. The lambda
// captures by reference, which works because RenderKeyed runs it before returning and does not
// keep it.
QImage KindButton(const QString &text, IconFn icon, State s, int w, int h, int scale)
{
    return RenderKeyed(
        w, h, kButtonKey,
        [&](QPainter &p) {
            // The outline is 1.2 wide and centred on the edge, so the inset of 1.5 keeps it whole
            // inside the picture. What lies outside the rounded corners becomes key colour.
            const QRectF plate(1.5, 1.5, w - 3, h - 3);
            DrawPlate(p, plate, s, 7);
            // The icon follows the height: 32 units for a 48 high button, 27 for the 43 high one.
            // The caption box starts 18 units after that width and ends 6 before the right edge,
            // at 50 to 138 for a width of 144.
            const qreal iconSize = h - 16;
            icon(p, QRectF(10, (h - iconSize) / 2, iconSize + 4, iconSize), s);
            // The icon has left its own pen in the painter, so the caption colour is set only now.
            p.setPen(ButtonPalette(s).text);
            p.setFont(UiFont(h >= 48 ? 17 : 16));
            p.drawText(QRectF(iconSize + 18, 0, w - iconSize - 24, h), Qt::AlignCenter, text);
        },
        scale);
}

// The icon stands above the caption: it takes y = 5 to 29 and the text 30 to 45. At 11 pixels a
// caption of four full-width characters takes about 44 of the 48 units, so a longer one would not
// fit.
QImage SquareButton(const QString &text, IconFn icon, State s, int scale)
{
    const int w = 48, h = 48;
    return RenderKeyed(
        w, h, kButtonKey,
        [&](QPainter &p) {
            DrawPlate(p, QRectF(1.5, 1.5, w - 3, h - 3), s, 6);
            icon(p, QRectF(9, 5, 30, 24), s);
            p.setPen(ButtonPalette(s).text);
            p.setFont(UiFont(11));
            p.drawText(QRectF(0, 30, w, 15), Qt::AlignCenter, text);
        },
        scale);
}

// The small framed buttons: the frame is drawn by the button itself, so the picture fills the square.
QImage SmallButton(IconFn icon, State s, int scale)
{
    const int w = 38, h = 38;
    return RenderKeyed(
        w, h, kButtonKey,
        [&](QPainter &p) {
            // In the normal state nothing is painted behind the icon, so the dialog shows through.
            // The other two states fill the whole square and leave no key colour at all.
            if (s != Normal) {
                QLinearGradient g(0, 0, 0, h);
                g.setColorAt(0, s == Hot ? QColor(255, 250, 232) : QColor(205, 218, 238));
                g.setColorAt(1, s == Hot ? QColor(255, 226, 165) : QColor(170, 190, 222));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRect(QRectF(0, 0, w, h));
            }
            // The one-unit shift makes the button look pushed in. Together with the backdrop it is
            // the only sign of the state, because the folder and the printer ignore it.
            const qreal off = s == Pressed ? 1 : 0;
            icon(p, QRectF(6 + off, 6 + off, 26, 26), s);
        },
        scale);
}

// Writes 30 pictures in two scales, 60 files. The &= evaluates its right side even after a
// failure, so one file that cannot be written does not keep the others from being tried.
bool MakeButtons()
{
    struct Kind {
        const char *name;
        const char *text;
        IconFn icon;
    };
    const Kind kinds[] = {{"kind-file", "ファイル", IconLabelTape},
                          {"kind-address", "あて名", IconEnvelope},
                          {"kind-name", "名前", IconNameTag},
                          {"kind-glyph", "外字", IconGlyphGrid}};
    // Indexed by the value of State, so the order must be the order of that enum.
    const char *suffix[] = {"normal", "hot", "pressed"};
    bool ok = true;
    // "kind-file" and 1 give "kind-file-hot", to which SaveBothScales adds .png or @2x.png. Both
    // placeholders are replaced in a single step.
    const auto name = [&](const char *family, int s) {
        return QStringLiteral("%1-%2").arg(QLatin1String(family), QLatin1String(suffix[s]));
    };
    for (const Kind &k : kinds)
        for (int s = 0; s < 3; ++s)
            ok &= SaveBothScales(name(k.name, s), [&](int scale) {
                return KindButton(QString::fromUtf8(k.text), k.icon, State(s), 144, 48, scale);
            });
    for (int s = 0; s < 3; ++s) {
        ok &= SaveBothScales(name("glyph-edit", s), [&](int scale) {
            return KindButton(QStringLiteral("外字編集"), IconPencil, State(s), 132, 43, scale);
        });
        ok &= SaveBothScales(name("transfer", s), [&](int scale) {
            return SquareButton(QStringLiteral("転送"), IconArrowRight, State(s), scale);
        });
        ok &= SaveBothScales(name("copy", s), [&](int scale) {
            return SquareButton(QStringLiteral("コピー"), IconCopy, State(s), scale);
        });
        ok &= SaveBothScales(name("paste", s), [&](int scale) {
            return SquareButton(QStringLiteral("貼り付け"), IconPaste, State(s), scale);
        });
        ok &= SaveBothScales(name("open-file", s),
                             [&](int scale) { return SmallButton(IconFolder, State(s), scale); });
        ok &= SaveBothScales(name("printer", s),
                             [&](int scale) { return SmallButton(IconPrinter, State(s), scale); });
    }
    return ok;
}

// ---- toolbar strip: new, save, cut, delete, help, undo, redo; 16 x 15 each ------------------------

void ToolNew(QPainter &p, const QRectF &r)
{
    // Coordinates ending in .5 put a one-unit pen exactly on whole pixels: around 2.5 it covers 2
    // to 3. At scale 2 it covers 4 to 6, which is sharp as well.
    QPainterPath page;
    page.moveTo(r.left() + 2.5, r.top() + 0.5);
    page.lineTo(r.left() + 9.5, r.top() + 0.5);
    page.lineTo(r.left() + 13.5, r.top() + 4.5);
    page.lineTo(r.left() + 13.5, r.top() + 14.5);
    page.lineTo(r.left() + 2.5, r.top() + 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // These two strokes complete the folded corner; the page outline has already drawn the
    // slanting edge.
    p.drawLine(QPointF(r.left() + 9.5, r.top() + 0.5), QPointF(r.left() + 9.5, r.top() + 4.5));
    p.drawLine(QPointF(r.left() + 9.5, r.top() + 4.5), QPointF(r.left() + 13.5, r.top() + 4.5));
    p.setPen(QPen(QColor(240, 170, 0), 1.5));
    p.drawLine(QPointF(r.left() + 5, r.top() + 8), QPointF(r.left() + 11, r.top() + 8));
    p.drawLine(QPointF(r.left() + 5, r.top() + 11), QPointF(r.left() + 9, r.top() + 11));
}

// The white label shares its upper edge with the case at 1.5, and the shutter ends at 9.5 + 4 =
// 13.5, the lower edge of the case. Moving one part means moving the others.
void ToolSave(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(60, 100, 180));
    p.drawRect(QRectF(r.left() + 1.5, r.top() + 1.5, 12, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + 3.5, r.top() + 1.5, 8, 5));
    p.setBrush(QColor(190, 200, 215));
    p.drawRect(QRectF(r.left() + 4.5, r.top() + 9.5, 6, 4));
}

// The blades cross at about (7.5, 6.25), so each leads to the ring on the opposite side.
void ToolCut(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(70, 70, 80), 1.3));
    p.drawLine(QPointF(r.left() + 4, r.top() + 1), QPointF(r.left() + 10, r.top() + 10));
    p.drawLine(QPointF(r.left() + 11, r.top() + 1), QPointF(r.left() + 5, r.top() + 10));
    p.setPen(QPen(QColor(40, 60, 160), 1.4));
    // All tools share one painter and the one before may leave a brush behind. Without this line
    // the rings would be filled with it.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(r.left() + 4, r.top() + 11.5), 2.5, 2.5);
    p.drawEllipse(QPointF(r.left() + 11, r.top() + 11.5), 2.5, 2.5);
}

void ToolDelete(QPainter &p, const QRectF &r)
{
    // Round caps add half the pen width, 1.3 units, at each end. The cross therefore reaches from
    // 1.7 to 13.8 across and stays inside its 16 unit cell.
    p.setPen(QPen(QColor(200, 30, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + 3, r.top() + 2.5), QPointF(r.left() + 12.5, r.top() + 12));
    p.drawLine(QPointF(r.left() + 12.5, r.top() + 2.5), QPointF(r.left() + 3, r.top() + 12));
}

void ToolHelp(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(70, 130, 220));
    p.drawEllipse(QRectF(r.left() + 1, r.top() + 0.5, 13.5, 13.5));
    // Text takes the colour of the pen, which is still the dark blue of the circle's outline here.
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(r.left() + 1, r.top() + 0.5, 13.5, 13.5), Qt::AlignCenter, QStringLiteral("?"));
}

// A curved arrow over the top of the picture, its head at the bottom left (undo) or, mirrored, at the
// bottom right (redo).
void ToolTurnArrow(QPainter &p, const QRectF &r, bool mirrored)
{
    // The shift and the mirroring apply to this one tool, so the state is restored before the next
    // cell is drawn.
    p.save();
    p.translate(r.left(), r.top());
    if (mirrored) {
        // The scale acts on the points first and the shift brings them back into the cell, so x
        // becomes 16 - x: the tip of the head moves from 4.5 to 11.5. The 16 must match the cell
        // width in ToolbarStrip.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(4.5, 10);
    arc.cubicTo(4.5, 3, 13.5, 2, 13.5, 8.5);
    arc.cubicTo(13.5, 11.5, 11.5, 13, 9, 13);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 90, 170), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    // The head is painted after the arc and covers its round start at (4.5, 10).
    QPainterPath head;
    head.moveTo(0.5, 8);
    head.lineTo(8.5, 8);
    head.lineTo(4.5, 13.5);
    head.closeSubpath();
    p.setPen(QPen(QColor(20, 60, 130), 0.8));
    p.setBrush(QColor(30, 90, 170));
    p.drawPath(head);
    p.restore();
}

// Undo and redo are wrappers because ToolbarStrip's table takes functions with only a painter and
// a rectangle.
void ToolUndo(QPainter &p, const QRectF &r)
{
    ToolTurnArrow(p, r, false);
}

void ToolRedo(QPainter &p, const QRectF &r)
{
    ToolTurnArrow(p, r, true);
}

// Draws the tools side by side into one picture of 112 x 15, or 224 x 30 at scale 2. The position
// in the table is the position in the strip, so reordering it changes which picture stands at
// which index. Unlike the buttons, the strip keeps real transparency.
QImage ToolbarStrip(int scale)
{
    void (*tools[])(QPainter &, const QRectF &) = {ToolNew,  ToolSave, ToolCut, ToolDelete,
                                                   ToolHelp, ToolUndo, ToolRedo};
    // n must match the number of entries in the table, as it sets both the width and the loop.
    const int w = 16, h = 15, n = 7;
    QImage strip(w * n * scale, h * scale, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Cells are not clipped, so a tool that draws beyond its 16 units would show up in its
    // neighbour.
    for (int i = 0; i < n; ++i)
        tools[i](p, QRectF(i * w, 0, w, h));
    // Ends the drawing before the image is handed out.
    p.end();
    return strip;
}

bool MakeToolbar()
{
    return SaveBothScales(QStringLiteral("toolbar"), ToolbarStrip);
}

// ---- program icon, About picture, splash ------------------------------------------------------

void DrawAppIcon(QPainter &p, const QRectF &r)
{
    // A rounded blue tile with a label tape and the letter N.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(70, 140, 230));
    g.setColorAt(1, QColor(20, 60, 150));
    // Every length is a fraction of r, so one drawing serves all icon sizes and the small tile on
    // the document icon. This outline is 0.4 wide at 16 pixels and 6.4 at 256.
    p.setPen(QPen(QColor(15, 40, 100), r.width() / 40));
    p.setBrush(g);
    // The inset of 3 percent is larger than half the outline, 1.25 percent, so the edge is not cut
    // off.
    p.drawRoundedRect(r.adjusted(r.width() * 0.03, r.width() * 0.03, -r.width() * 0.03, -r.width() * 0.03),
                      r.width() * 0.18, r.width() * 0.18);
    QRectF tape(r.left() + r.width() * 0.12, r.top() + r.height() * 0.58, r.width() * 0.76,
                r.height() * 0.24);
    p.setPen(QPen(QColor(160, 160, 160), r.width() / 64));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tape, r.width() * 0.04, r.width() * 0.04);
    p.setPen(QPen(QColor(240, 140, 20), r.width() / 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(tape.left() + tape.width() * 0.12, tape.center().y()),
               QPointF(tape.right() - tape.width() * 0.3, tape.center().y()));
    QFont f(QStringLiteral("DejaVu Sans"));
    // Font sizes are whole numbers and the fraction is dropped: 16 pixels give 7, and the 7 pixel
    // tile of the smallest document icon gives 3. The result must stay above 0, since Qt rejects
    // other pixel sizes.
    f.setPixelSize(int(r.height() * 0.46));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left(), r.top() + r.height() * 0.06, r.width(), r.height() * 0.52), Qt::AlignCenter,
               QStringLiteral("N"));
}

// Draws an icon at every size the desktop asks for and saves each under name, whose %1 is the size.
bool SaveIconSizes(const QString &name, void (*draw)(QPainter &, const QRectF &))
{
    bool ok = true;
    // Each size is drawn afresh from the shapes instead of being scaled down from a large picture,
    // so lines and the letter are fitted to its pixels.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage icon(size, size, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRectF(0, 0, size, size));
        p.end();
        // The name must contain %1. Without it every size would be saved to the same file and only
        // the last would remain.
        ok &= Save(icon, name.arg(size));
    }
    return ok;
}

// The same tile is saved in two ways: as icons with real transparency, and as the 48 x 48 About
// picture, whose corners outside the rounded tile become kAboutKey.
bool MakeIcons()
{
    bool ok = SaveIconSizes(QStringLiteral("nubo-%1.png"), DrawAppIcon);
    ok &= SaveBothScales(QStringLiteral("about"), [](int scale) {
        return RenderKeyed(
            48, 48, kAboutKey, [](QPainter &p) { DrawAppIcon(p, QRectF(0, 0, 48, 48)); }, scale);
    });
    return ok;
}

// The icon of .zvd documents: a sheet with a folded corner, lines of text and the program's tile.
void DrawDocumentIcon(QPainter &p, const QRectF &r)
{
    // At 16 pixels a unit is half a pixel, at 256 it is 8. Heights use the same unit, so r has to
    // be square.
    const qreal u = r.width() / 32; // drawn on a 32-unit grid
    const qreal fold = 8 * u;
    // The sheet spans 5 to 27 units across and 1 to 31 down, which centres it in the icon.
    const QRectF sheet(r.left() + 5 * u, r.top() + 1 * u, 22 * u, 30 * u);
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(226, 232, 242));
    // Small icons would get a faint line, 16 / 96 = 0.17, so the outline never drops below 1. At
    // 256 it is about 2.7.
    p.setPen(QPen(QColor(110, 120, 140), qMax(1.0, r.width() / 96)));
    p.setBrush(paper);
    p.drawPath(page);
    QPainterPath corner;
    // The triangle lies inside the cut of the page outline and must be painted after the page,
    // which would otherwise cover its edges.
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(200, 210, 226));
    p.drawPath(corner);
    // Lines of text above the tile, only where there are pixels enough to show them.
    if (r.width() >= 32) {
        p.setPen(QPen(QColor(150, 165, 190), 1.5 * u, Qt::SolidLine, Qt::RoundCap));
        // The lines lie 6, 9.5 and 13 units below the top of the sheet. The first ends before the
        // fold. The last reaches 14.75 with half its pen width and so just clears the tile, which
        // begins at 15.
        for (int i = 0; i < 3; ++i) {
            const qreal y = sheet.top() + (6 + 3.5 * i) * u;
            p.drawLine(QPointF(sheet.left() + 3 * u, y),
                       QPointF(sheet.right() - (i == 0 ? fold + 1 * u : 4 * u), y));
        }
    }
    // The tile spans 9 to 23 units across, centred on the sheet, and ends 2 units above its lower
    // edge.
    DrawAppIcon(p, QRectF(r.left() + 9 * u, r.top() + 15 * u, 14 * u, 14 * u));
}

bool MakeDocumentIcons()
{
    return SaveIconSizes(QStringLiteral("mimetypes/application-x-nubo-zvd-%1.png"), DrawDocumentIcon);
}

// Paints from back to front: background, light, ribbon, printer, text and frame. Each layer may
// cover the ones before it, so the order of the blocks is part of the picture.
QImage Splash(int scale)
{
    const int w = 450, h = 300;
    // The image has no alpha channel and is not cleared. The background gradient must cover all of
    // it first, or undefined pixels would remain.
    QImage img(w * scale, h * scale, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, QColor(232, 242, 255));
    // The pale part reaches down to 60 percent, y = 180. The darker foot below it gives the white
    // text at the bottom its contrast.
    bg.setColorAt(0.6, QColor(170, 200, 240));
    bg.setColorAt(1, QColor(40, 80, 160));
    p.fillRect(QRect(0, 0, w, h), bg);
    // Soft light in the upper right.
    QRadialGradient glow(QPointF(360, 60), 180);
    glow.setColorAt(0, QColor(255, 255, 255, 200));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // Beyond its radius of 180 the gradient continues with its last colour, which is fully
    // transparent, so the rest of the background stays as it is.
    p.fillRect(QRect(0, 0, w, h), glow);

    // A ribbon of label tape running across the picture, with printed marks.
    QPainterPath ribbon;
    // The ribbon starts at x = -10 and ends at 470, outside the picture on both sides, so its
    // short ends are not seen.
    ribbon.moveTo(-10, 190);
    ribbon.cubicTo(120, 150, 260, 250, 470, 175);
    ribbon.lineTo(470, 215);
    ribbon.cubicTo(260, 290, 120, 190, -10, 230);
    ribbon.closeSubpath();
    p.setPen(QPen(QColor(150, 160, 175), 1));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(ribbon);
    p.setPen(Qt::NoPen);
    const QColor marks[] = {QColor(240, 140, 20), QColor(40, 150, 90), QColor(60, 110, 200),
                            QColor(210, 60, 70)};
    for (int i = 0; i < 9; ++i) {
        const qreal t = (i + 0.5) / 9.0;
        // The path runs along the upper edge first and returns along the lower one. Halving t
        // keeps the marks on roughly the upper edge, and the 10 added to y below moves them into
        // the ribbon.
        const QPointF at = ribbon.pointAtPercent(t * 0.5);
        // Four colours for nine marks, so the fifth starts again with the first.
        p.setBrush(marks[i % 4]);
        p.drawRoundedRect(QRectF(at.x() - 8, at.y() + 10, 16, 8), 2, 2);
    }

    IconPrinter(p, QRectF(330, 185, 90, 80), Normal);

    QFont title(QStringLiteral("IPAPGothic"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    // The light copy goes first, 2 units to the right and below, and the dark title over it, which
    // makes the letters look raised.
    p.setPen(QColor(255, 255, 255, 160));
    p.drawText(QRectF(32, 42, w - 40, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("NUBO"));
    p.setPen(QColor(20, 50, 120));
    p.drawText(QRectF(30, 40, w - 40, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("NUBO"));
    QFont sub(QStringLiteral("IPAPGothic"));
    sub.setPixelSize(18);
    sub.setBold(true);
    p.setFont(sub);
    p.setPen(QColor(30, 60, 130));
    p.drawText(QRectF(32, 98, w - 40, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ"));
    QFont small(QStringLiteral("IPAPGothic"));
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(50, 70, 110));
    p.drawText(QRectF(32, 126, w - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("「ORBEL」PRO DATAメモリーシステム"));
    p.setPen(Qt::white);
    p.drawText(QRectF(20, h - 30, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 4.30"));
    // The box ends at 430 and the text is aligned right, so it keeps the same 20 units from the
    // edge as the text on the left.
    p.drawText(QRectF(w - 220, h - 30, 200, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ZENKOR"));
    p.setPen(QPen(QColor(20, 50, 120), 2));
    p.setBrush(Qt::NoBrush);
    // A pen of width 2 around a rectangle inset by 1 covers exactly the outermost two units. It is
    // drawn last to lie over the ribbon and the gradients.
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.end();
    return img;
}

bool MakeSplash()
{
    return SaveBothScales(QStringLiteral("splash"), Splash);
}

} // namespace

// Exit code 2 means wrong usage, 1 a folder or file that could not be written, 0 that all pictures
// were saved.
int main(int argc, char *argv[])
{
    // Qt's fonts need the application object before any text is drawn. It also removes the options
    // it knows from argc and argv, so with "-platform offscreen FOLDER" the check below still sees
    // a single argument.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: nubo-make-images OUTPUT-FOLDER\n");
        return 2;
    }
    g_outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(g_outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // A group that fails stops the groups after it, although most groups finish their own pictures
    // first. After an error the later files in the folder are still those of an earlier run.
    const bool ok = MakeButtons() && MakeToolbar() && MakeIcons() && MakeDocumentIcons() && MakeSplash();
    return ok ? 0 : 1;
}
