#include "GlyphImages.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include "controls/DevicePicture.h"

// The resource file lives in a static library: its data is registered on first use.
static void InitGlyphResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(glyph);
        return true;
    }();
    static_cast<void>(done);
}

namespace nubo {

namespace {

// The picture in path, its black drawn in ink when it is a grey-scale drawing (black lines, perhaps
// with a grey filling).
QPixmap InkedPicture(const QString &path, const QColor &ink, qreal ratio)
{
    QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    bool greyScale = !image.isNull();
    for (int y = 0; greyScale && y < image.height(); ++y) {
        for (int x = 0; greyScale && x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            greyScale = qAlpha(pixel) == 0 || (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
        }
    }
    for (int y = 0; greyScale && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 0 && (pixel & 0xFFFFFF) == 0)
                image.setPixel(x, y, qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(pixel)));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QIcon ToolIcon(const GlyphToolRow &tool, const QPalette &palette)
{
    InitGlyphResources();
    const QColor ink = palette.color(QPalette::ButtonText);
    const QString name = QLatin1String(tool.icon);
    QIcon icon;
    icon.addPixmap(InkedPicture(QStringLiteral(":/glyph/tool-%1.png").arg(name), ink, 1));
    icon.addPixmap(InkedPicture(QStringLiteral(":/glyph/tool-%1@2x.png").arg(name), ink, 2));
    return icon;
}

QCursor CanvasQCursor(CanvasCursor cursor, qreal ratio)
{
    InitGlyphResources();
    for (const GlyphToolRow &tool : GlyphToolRows()) {
        const CursorPicture &p = tool.cursorPicture;
        if (tool.cursor != cursor || !p.name)
            continue;
        const QPixmap pixmap =
            LoadDevicePixmap(QStringLiteral(":/glyph/cursor-%1.png").arg(QLatin1String(p.name)), ratio);
        if (pixmap.isNull())
            return QCursor(Qt::CrossCursor);
        // The hot spot is given in the pixels of the plain cursor also for the double-size picture:
        // its device pixels are then (2 hotX, 2 hotY) to (2 hotX + 1, 2 hotY + 1), where the larger
        // picture has its tip.
        return QCursor(pixmap, p.hotX, p.hotY);
    }
    switch (cursor) {
    case CanvasCursor::Cross:
        return QCursor(Qt::CrossCursor);
    case CanvasCursor::SizeAll:
        return QCursor(Qt::SizeAllCursor);
    case CanvasCursor::SizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case CanvasCursor::SizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case CanvasCursor::SizeWE:
        return QCursor(Qt::SizeHorCursor);
    case CanvasCursor::SizeNS:
        return QCursor(Qt::SizeVerCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace nubo
