// Draws SetUp's pictures: the three dialog backgrounds (581 × 327), the picture buttons in their
// up, down, focused and disabled states, SetUp's icon, and the desktop icon of NUBO.
//
//   nubo-make-setup-art <folder for SetUp's pictures> <folder for the desktop icon>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// The fills and the footer line follow this size, but texts, arrow and panels stand at fixed
// coordinates and would have to be moved by hand.
const QSize kBackgroundSize(581, 327);
const QColor kNavy(0x12, 0x3a, 0x6e);
const QColor kBlue(0x1f, 0x6f, 0xc5);
const QColor kInk(0x1b, 0x2a, 0x3a);
// Besides the focus ring this is the accent colour of the header line, the arrow on the install
// page and the stripe on the icon, so a change shows in all of them.
const QColor kFocus(0xf0, 0x8c, 0x1a);

// Selects the look in ButtonFrame. kStates at the end pairs each value with the letter used in the
// file names.
enum class State { Up, Down, Focused, Disabled };

// The second family is used when the first is missing. Sizes are in pixels, so the text fits the
// fixed positions whatever the screen resolution.
QFont Font(int nPixels, bool bBold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPixelSize(nPixels);
    font.setBold(bBold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// QImage::save creates no folders, and nothing else here does, so both target folders must exist
// before the program starts.
bool Save(const QImage &image, const QString &strPath)
{
    if (!image.save(strPath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(strPath));
        return false;
    }
    return true;
}

// New images hold undefined pixels. Clearing them leaves the area outside rounded button corners
// transparent in the PNG.
QImage NewImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// y is the baseline of the text, not its top. Font and colour stay set in the painter afterwards.
void Text(QPainter &painter, int x, int y, const QString &strText, const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(x, y, strText);
}

// The header band with the product name; strPage names the page below it.
void DrawHeader(QPainter &painter, int nHeight, const QString &strPage)
{
    QLinearGradient band(0, 0, kBackgroundSize.width(), nHeight);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, kBlue);
    painter.fillRect(QRect(0, 0, kBackgroundSize.width(), nHeight), band);
    // This line lies below the band, on rows 64 to 66 for a height of 64. DrawBody fills from row
    // 64 on, so it has to run before DrawHeader or it would paint over the line.
    painter.fillRect(QRect(0, nHeight, kBackgroundSize.width(), 3), kFocus);
    // The licence page has a band of 50 instead of 64 and gets smaller type. Its title then has
    // the baseline 50 - 9 = 41, against 64 - 12 = 52 on the other pages.
    const bool bLow = nHeight < 60;
    Text(painter, 20, bLow ? 17 : 22, QStringLiteral("「ORBEL」PRO DATAメモリーシステム"),
         Font(bLow ? 11 : 13), QColor(0xd6, 0xe6, 0xf8));
    Text(painter, 20, nHeight - (bLow ? 9 : 12), strPage, Font(bLow ? 18 : 20, true), Qt::white);
    // A label tape running out of the right edge of the band.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    // The tape would end at x = 600, past the picture's width of 581, so its rounded right end is
    // cut off and it seems to run on.
    painter.drawRoundedRect(QRectF(430, 12, 170, nHeight - 24), 6, 6);
    painter.setBrush(QColor(255, 255, 255, 90));
    for (int i = 0; i < 4; ++i) {
        // Dividing by 2.0 keeps the half for odd heights. The marks start at 446, 476, 506 and
        // 536, and the last ends at 556.
        painter.drawRect(QRectF(446 + i * 30, nHeight / 2.0 - 2, 20, 4));
    }
}

// Fills everything from nTop to the lower edge. With nTop equal to the header's height, the two
// together leave no transparent pixel.
void DrawBody(QPainter &painter, int nTop)
{
    QLinearGradient body(0, nTop, 0, kBackgroundSize.height());
    body.setColorAt(0, QColor(0xf6, 0xf9, 0xfd));
    body.setColorAt(1, QColor(0xdc, 0xe7, 0xf4));
    painter.fillRect(QRect(0, nTop, kBackgroundSize.width(), kBackgroundSize.height() - nTop), body);
}

// A darker line with a white one directly below it looks like a groove.
void DrawFooterLine(QPainter &painter, int y)
{
    painter.fillRect(QRect(16, y, kBackgroundSize.width() - 32, 1), QColor(0xa9, 0xbd, 0xd6));
    painter.fillRect(QRect(16, y + 1, kBackgroundSize.width() - 32, 1), Qt::white);
}

// A soft panel behind a 50 × 50 picture button at (x, y), with its label below.
void DrawButtonPanel(QPainter &painter, int x, int y, const QString &strLabel)
{
    painter.setPen(QPen(QColor(0xa9, 0xbd, 0xd6), 1));
    painter.setBrush(QColor(255, 255, 255, 200));
    // The panel reaches 14.5 to the left of the button and 13.5 to the right, and the half units
    // keep its one-pixel outline sharp. At x = 510 it ends at 573.5, still inside the picture. The
    // button itself is a separate picture; only its place is prepared here.
    painter.drawRoundedRect(QRectF(x - 14.5, y - 10.5, 78, 94), 8, 8);
    painter.setFont(Font(12, true));
    painter.setPen(kInk);
    painter.drawText(QRect(x - 14, y + 54, 78, 22), Qt::AlignCenter, strLabel);
}

// The background goes first, then header, text and panel. Lines of one paragraph are 20 apart, and
// a step of 34 separates the two paragraphs.
QImage InstallBackground()
{
    QImage image = NewImage(kBackgroundSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBody(painter, 64);
    DrawHeader(painter, 64, QStringLiteral("NUBO インストール"));
    Text(painter, 32, 108, QStringLiteral("NUBOのインストールを開始します。"), Font(16, true), kInk);
    const QFont body = Font(13);
    Text(painter, 32, 142, QStringLiteral("NUBOは、ラベルプリンター「ORBEL」PRO に登録した"), body, kInk);
    Text(painter, 32, 162, QStringLiteral("ファイル・あて名・名前・外字のデータを、"), body, kInk);
    Text(painter, 32, 182, QStringLiteral("パソコンで管理するためのソフトウェアです。"), body, kInk);
    Text(painter, 32, 216, QStringLiteral("右の「インストール」ボタンを押すと、"), body, kInk);
    Text(painter, 32, 236, QStringLiteral("使用許諾契約書が表示されます。"), body, kInk);
    // An arrow from the text to the button.
    painter.setPen(QPen(kFocus, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The height 159 is the middle of the 50 high button at y = 134. The head ends at 487, short
    // of the panel's edge at 495.5.
    painter.drawLine(QPointF(420, 159), QPointF(486, 159));
    painter.drawPolyline(QPolygonF({QPointF(478, 151), QPointF(487, 159), QPointF(478, 167)}));
    DrawButtonPanel(painter, 510, 134, QStringLiteral("インストール"));
    DrawFooterLine(painter, 282);
    Text(painter, 20, 309, QStringLiteral("インストールしない場合は「キャンセル」を押してください。"),
         Font(12), QColor(0x4a, 0x5a, 0x6e));
    return image;
}

QImage RemoveBackground()
{
    QImage image = NewImage(kBackgroundSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawBody(painter, 64);
    DrawHeader(painter, 64, QStringLiteral("NUBO アンインストール"));
    Text(painter, 32, 98, QStringLiteral("NUBOはこのコンピュータにインストールされています。"),
         Font(15, true), kInk);
    Text(painter, 32, 120, QStringLiteral("下の「削除」ボタンを押すと、NUBOをコンピュータから削除します。"),
         Font(13), kInk);
    // The panel covers y = 122.5 to 216.5, which just fits between the line with baseline 120 and
    // the note at 258.
    DrawButtonPanel(painter, 245, 133, QStringLiteral("削除"));
    Text(painter, 32, 258,
         QStringLiteral("作成したデータファイル（.zvd）やあて名・名前の一覧ファイルは削除されません。"),
         Font(12), QColor(0x4a, 0x5a, 0x6e));
    DrawFooterLine(painter, 282);
    Text(painter, 20, 309, QStringLiteral("削除しない場合は「キャンセル」を押してください。"), Font(12),
         QColor(0x4a, 0x5a, 0x6e));
    return image;
}

QImage LicenseBackground()
{
    QImage image = NewImage(kBackgroundSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The lower band leaves more height for the agreement; both calls must get the same value.
    DrawBody(painter, 50);
    DrawHeader(painter, 50, QStringLiteral("使用許諾契約書"));
    // The frame around the agreement view (dialog units 12, 36, 307 × 134).
    painter.setPen(QPen(QColor(0x7f, 0x98, 0xb8), 1));
    painter.setBrush(Qt::white);
    // The frame begins below the header's accent line, which ends at 53, and stops at 278.5, above
    // the footer line at 285.
    painter.drawRect(QRectF(19.5, 57.5, 539, 221));
    DrawFooterLine(painter, 285);
    const QColor grey(0x3a, 0x4a, 0x5e);
    Text(painter, 20, 303, QStringLiteral("契約に同意いただける場合は「同意する」を、"), Font(11), grey);
    Text(painter, 20, 318, QStringLiteral("同意いただけない場合は「同意しない」を押してください。"), Font(11),
         grey);
    return image;
}

// The frame of a picture button in a state; returns the rectangle its content is drawn into.
QRectF ButtonFrame(QPainter &painter, const QSize &size, State state, const QColor &top, const QColor &bottom,
                   qreal radius)
{
    // Half a pixel of inset puts the one-pixel border exactly on the outermost row and column.
    const QRectF outer(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient fill(0, 0, 0, size.height());
    if (state == State::Disabled) {
        fill.setColorAt(0, QColor(0xe4, 0xe6, 0xe9));
        fill.setColorAt(1, QColor(0xc9, 0xcd, 0xd2));
    } else if (state == State::Down) {
        // The colours change places and get darker, so the light seems to come from below and the
        // button looks pushed in.
        fill.setColorAt(0, bottom.darker(115));
        fill.setColorAt(1, top.darker(105));
    } else {
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
    }
    painter.setBrush(fill);
    // The border is derived from the bottom colour, so callers pass only two colours. A disabled
    // button ignores both and is grey throughout.
    painter.setPen(QPen(state == State::Disabled ? QColor(0x9a, 0xa0, 0xa8) : bottom.darker(160), 1));
    painter.drawRoundedRect(outer, radius, radius);
    if (state == State::Focused) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kFocus, 2));
        // The ring's centre is 2 pixels from the edge and its pen is 2 wide, so it covers pixels 1
        // to 3 and lies right inside the border without hiding it.
        painter.drawRoundedRect(outer.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
    }
    // Moving the returned rectangle by one pixel moves the caption or symbol with it when the
    // button is down.
    const qreal shift = state == State::Down ? 1 : 0;
    return outer.translated(shift, shift);
}

// The caption is centred in the rectangle from ButtonFrame, so it follows the shift of the pressed
// state. Its grey in the disabled state matches the border.
QImage TextButton(const QString &strCaption, State state)
{
    const QSize size(88, 21);
    QImage image = NewImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content =
        ButtonFrame(painter, size, state, QColor(0xfb, 0xfc, 0xfe), QColor(0xd5, 0xdf, 0xec), 4);
    painter.setFont(Font(12, true));
    painter.setPen(state == State::Disabled ? QColor(0x9a, 0xa0, 0xa8) : kInk);
    painter.drawText(content, Qt::AlignCenter, strCaption);
    return image;
}

// A 50 × 50 button with a symbol drawn in white by drawSymbol into the given square.
QImage SymbolButton(State state, const QColor &top, const QColor &bottom,
                    const std::function<void(QPainter &, const QRectF &)> &drawSymbol)
{
    const QSize size(50, 50);
    QImage image = NewImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content = ButtonFrame(painter, size, state, top, bottom, 9);
    const QColor ink = state == State::Disabled ? QColor(0x9a, 0xa0, 0xa8) : Qt::white;
    // Pen and brush are set before drawSymbol is called, so a symbol only supplies lines and turns
    // grey on a disabled button without knowing the state.
    painter.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Leaves a square of 25 x 25 from (12.5, 11.5) to (37.5, 36.5). The extra room at the bottom
    // is needed because both symbols reach 2 units below it.
    drawSymbol(painter, content.adjusted(12, 11, -12, -13));
    return image;
}

// An arrow down into a tray: install.
void InstallSymbol(QPainter &painter, const QRectF &r)
{
    // With the full square the shaft runs from 11.5 to 28.5 and the floor of the tray lies at
    // 38.5, so a gap remains between the tip and the tray.
    const qreal cx = r.center().x();
    painter.drawLine(QPointF(cx, r.top()), QPointF(cx, r.bottom() - 8));
    painter.drawPolyline(QPolygonF(
        {QPointF(cx - 8, r.bottom() - 16), QPointF(cx, r.bottom() - 8), QPointF(cx + 8, r.bottom() - 16)}));
    painter.drawPolyline(QPolygonF({QPointF(r.left(), r.bottom() - 7), QPointF(r.left(), r.bottom() + 2),
                                    QPointF(r.right(), r.bottom() + 2), QPointF(r.right(), r.bottom() - 7)}));
}

// A waste bin: remove.
void DeleteSymbol(QPainter &painter, const QRectF &r)
{
    const qreal cx = r.center().x();
    painter.drawLine(QPointF(r.left() - 1, r.top() + 4), QPointF(r.right() + 1, r.top() + 4));
    painter.drawLine(QPointF(cx - 4, r.top()), QPointF(cx + 4, r.top()));
    painter.drawPolyline(
        QPolygonF({QPointF(r.left() + 2, r.top() + 9), QPointF(r.left() + 4, r.bottom() + 2),
                   QPointF(r.right() - 4, r.bottom() + 2), QPointF(r.right() - 2, r.top() + 9)}));
    // The ribs are only 5 to 6 units apart and would nearly merge with the 4 wide pen. The colour
    // is taken from the current pen, which keeps the grey of a disabled button.
    painter.setPen(QPen(painter.pen().color(), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(cx, r.top() + 11), QPointF(cx, r.bottom() - 3));
    painter.drawLine(QPointF(cx - 6, r.top() + 11), QPointF(cx - 5, r.bottom() - 3));
    painter.drawLine(QPointF(cx + 6, r.top() + 11), QPointF(cx + 5, r.bottom() - 3));
}

// NUBO's desktop icon: a label tape with data rows on a blue tile.
QImage NuboIcon(int nSize)
{
    QImage image = NewImage(QSize(nSize, nSize));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All shapes are given on a 64-unit grid. The divisor must be a floating-point number: 48 / 64
    // in whole numbers would be 0, while this gives 0.75.
    painter.scale(nSize / 64.0, nSize / 64.0);
    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x2b, 0x7f, 0xd6));
    tile.setColorAt(1, kNavy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(9, 14, 46, 32), 5, 5);
    painter.setBrush(kFocus);
    // The stripe has square corners and covers the full lower edge of the tape, so only the tape's
    // upper corners look round.
    painter.drawRect(QRectF(9, 38, 46, 8));
    painter.setBrush(QColor(0x8a, 0x9b, 0xb0));
    painter.drawRect(QRectF(15, 20, 26, 4));
    painter.drawRect(QRectF(15, 28, 34, 4));
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.drawRect(QRectF(22, 50, 20, 4));
    return image;
}

// SetUp's icon: NUBO's tile with a green arrow down into a tray.
QImage SetUpIcon(int nSize)
{
    // Starts from the finished tile and paints the badge over its lower right part.
    QImage image = NuboIcon(nSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale belonged to the painter that drew the tile, so this one has to set it again to use
    // the same grid.
    painter.scale(nSize / 64.0, nSize / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x9e, 0x4f));
    painter.drawEllipse(QRectF(30, 30, 32, 32));
    painter.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(46, 36), QPointF(46, 52));
    painter.drawPolyline(QPolygonF({QPointF(39, 45), QPointF(46, 52), QPointF(53, 45)}));
    return image;
}

// Read in parallel with kStates: entry i here names the file that shows state i there. Both need
// the same order and length, and main's loop counts to 4.
const char kStateLetters[] = {'U', 'D', 'F', 'X'};
const State kStates[] = {State::Up, State::Down, State::Focused, State::Disabled};

} // namespace

int main(int argc, char *argv[])
{
    // Needed before text can be drawn. It also takes Qt's own options out of argc, so only the two
    // folders are counted below.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: nubo-make-setup-art <setup picture folder> <icon folder>\n");
        return 2;
    }
    // The slash is added here because the file names are simply appended to the folder.
    const QString strSetup = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString strIcons = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    bool bOk = Save(InstallBackground(), strSetup + QStringLiteral("bitmap129.png"));
    // Save stands before && bOk, so it runs even after an earlier failure. The other way round,
    // one error would skip all pictures that follow.
    bOk = Save(RemoveBackground(), strSetup + QStringLiteral("bitmap144.png")) && bOk;
    bOk = Save(LicenseBackground(), strSetup + QStringLiteral("bitmap158.png")) && bOk;
    // Five buttons in four states give 20 pictures, with the state's letter before the extension,
    // as in MAINTU.png and MAINTX.png.
    for (int i = 0; i < 4; ++i) {
        const QString strState(QLatin1Char(kStateLetters[i]));
        const State state = kStates[i];
        bOk = Save(SymbolButton(state, QColor(0x4a, 0x9b, 0xe8), QColor(0x1a, 0x5c, 0xb0), InstallSymbol),
                   strSetup + QStringLiteral("MAINT") + strState + QStringLiteral(".png")) &&
              bOk;
        bOk = Save(SymbolButton(state, QColor(0xe8, 0x6a, 0x5a), QColor(0xb0, 0x2e, 0x22), DeleteSymbol),
                   strSetup + QStringLiteral("DELETE") + strState + QStringLiteral(".png")) &&
              bOk;
        bOk = Save(TextButton(QStringLiteral("キャンセル"), state),
                   strSetup + QStringLiteral("CANCEL") + strState + QStringLiteral(".png")) &&
              bOk;
        bOk = Save(TextButton(QStringLiteral("同意する"), state),
                   strSetup + QStringLiteral("AGREE") + strState + QStringLiteral(".png")) &&
              bOk;
        bOk = Save(TextButton(QStringLiteral("同意しない"), state),
                   strSetup + QStringLiteral("DISAGREE") + strState + QStringLiteral(".png")) &&
              bOk;
    }
    for (const int nSize : {16, 32, 48}) {
        bOk = Save(SetUpIcon(nSize), strSetup + QStringLiteral("icon128_%1.png").arg(nSize)) && bOk;
    }
    // These go into the second folder and come in six sizes, each drawn anew, while the icon above
    // has only three.
    for (const int nSize : {16, 32, 48, 64, 128, 256}) {
        bOk = Save(NuboIcon(nSize), strIcons + QStringLiteral("nubo-%1.png").arg(nSize)) && bOk;
    }
    return bOk ? 0 : 1;
}
