#include "GlyphImages.h"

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

QIcon ToolIcon(const GlyphToolRow &tool)
{
    InitGlyphResources();
    return QIcon(QStringLiteral(":/glyph/tool-%1.png").arg(QLatin1String(tool.icon)));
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
