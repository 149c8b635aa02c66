#include "GlyphImages.h"

#include <QPixmap>
#include <QString>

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

struct CursorPicture {
    CanvasCursor cursor;
    const char *file;
    int hotX;
    int hotY;
};

// The hot spots are the tips drawn by resources/images/glyph/make-glyph-images.py.
constexpr CursorPicture kCursorPictures[] = {
    {CanvasCursor::Pencil, ":/glyph/cursor-pencil.png", 1, 30},
    {CanvasCursor::Brush, ":/glyph/cursor-brush.png", 1, 30},
    {CanvasCursor::Eraser, ":/glyph/cursor-eraser.png", 2, 26},
};

constexpr const char *kToolFiles[] = {
    "tool-pencil.png",  "tool-brush.png",        "tool-line.png",   "tool-rect.png",   "tool-fill-rect.png",
    "tool-ellipse.png", "tool-fill-ellipse.png", "tool-select.png", "tool-eraser.png",
};

} // namespace

QIcon ToolIcon(int tool)
{
    InitGlyphResources();
    if (tool < 1 || tool > 9)
        return {};
    return QIcon(QStringLiteral(":/glyph/") + QLatin1String(kToolFiles[tool - 1]));
}

QCursor CanvasQCursor(CanvasCursor cursor)
{
    InitGlyphResources();
    for (const CursorPicture &p : kCursorPictures) {
        if (p.cursor != cursor)
            continue;
        const QPixmap pixmap(QLatin1String(p.file));
        if (pixmap.isNull())
            return QCursor(Qt::CrossCursor);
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
