/*
 * Converts the window placement between its stored text and numbers, and works out where a
 * restored window should go. Parse rejects a damaged text as a whole, so a caller never gets a
 * half-filled placement. RestorableRect then fits the normal rectangle to the present screens, and
 * KeepStoredPosition swaps in an earlier position before Format writes the text again.
 */
#include "WindowPlacement.h"

#include <QStringList>

namespace nubo {

std::optional<WindowPlacement> WindowPlacement::Parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 10)
        return std::nullopt;
    // Wider than the 32-bit fields, so the range checks and the extents below cannot overflow:
    // left -2147483648 with right 2147483647 gives 4294967295, which is refused.
    long long values[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toLongLong(&ok);
        // The first two are unsigned, the rest signed 32-bit numbers.
        const long long low = i < 2 ? 0 : -2147483648LL;
        const long long high = i < 2 ? 4294967295LL : 2147483647LL;
        if (!ok || values[i] < low || values[i] > high)
            return std::nullopt;
    }
    // A width or height that does not fit a whole number of the window system is no placement at all.
    for (const long long extent : {values[8] - values[6], values[9] - values[7]})
        if (extent < -2147483648LL || extent > 2147483647LL)
            return std::nullopt;
    WindowPlacement p;
    p.flags = static_cast<unsigned>(values[0]);
    p.showCmd = static_cast<unsigned>(values[1]);
    p.minX = static_cast<int>(values[2]);
    p.minY = static_cast<int>(values[3]);
    p.maxX = static_cast<int>(values[4]);
    p.maxY = static_cast<int>(values[5]);
    p.left = static_cast<int>(values[6]);
    p.top = static_cast<int>(values[7]);
    p.right = static_cast<int>(values[8]);
    p.bottom = static_cast<int>(values[9]);
    return p;
}

bool WindowPlacement::SystemPlacesWindows(const QString &platformName)
{
    // "wayland", "wayland-egl", "wayland-brcm": every variant of Qt's Wayland plugin.
    return platformName.startsWith(QLatin1String("wayland"));
}

QRect WindowPlacement::RestorableRect(const QList<QRect> &available, const QRect &primary,
                                      bool systemPlaces) const
{
    const QRect stored = NormalRect();
    if (!systemPlaces) {
        for (const QRect &area : available) {
            if (area.contains(stored))
                return stored;
        }
    }
    // A stored 1200x900 on a 1024x768 primary area shrinks to 1024x768; 800x600 on 1920x1040 at
    // 0,0 keeps its size and lands at 560,220.
    QRect placed(QPoint(), stored.size().boundedTo(primary.size()));
    placed.moveCenter(primary.center());
    return placed;
}

void WindowPlacement::KeepStoredPosition(const std::optional<WindowPlacement> &stored)
{
    QRect r = NormalRect();
    // Moving keeps the size: 800x600 with a stored corner of 100,50 ends at right 900, bottom 650.
    r.moveTopLeft(stored ? stored->NormalRect().topLeft() : QPoint());
    SetNormalRect(r);
}

// The fields must stay in the order Parse reads them.
QString WindowPlacement::Format() const
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
        .arg(flags)
        .arg(showCmd)
        .arg(minX)
        .arg(minY)
        .arg(maxX)
        .arg(maxY)
        .arg(left)
        .arg(top)
        .arg(right)
        .arg(bottom);
}

} // namespace nubo
