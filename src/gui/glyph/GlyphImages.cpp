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

QIcon ToolIcon(const GlyphToolRow &tool)
{
    InitGlyphResources();
    return QIcon(QStringLiteral(":/glyph/tool-%1.png").arg(QLatin1String(tool.icon)));
}

QCursor CanvasQCursor(CanvasCursor cursor)
{
    InitGlyphResources();
    for (const GlyphToolRow &tool : GlyphToolRows()) {
        const CursorPicture &p = tool.cursorPicture;
        if (tool.cursor != cursor || !p.name)
            continue;
        const QPixmap pixmap(QStringLiteral(":/glyph/cursor-%1.png").arg(QLatin1String(p.name)));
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
