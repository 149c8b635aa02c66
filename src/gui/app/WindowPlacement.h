#pragma once

// The main window's placement as the profile keeps it in "Settings"/"WindowsPosition": ten numbers,
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d": flags, show state, minimised position x and y, maximised position
// x and y, and left, top, right and bottom of the normal rectangle.

#include <QRect>
#include <QString>

#include <optional>

namespace nubo {

struct WindowPlacement {
    // Show states as the placement stores them.
    enum ShowState : unsigned {
        Hide = 0,
        ShowNormal = 1,
        ShowMinimized = 2,
        ShowMaximized = 3,
        Minimize = 6,
        ShowMinNoActive = 7,
    };

    unsigned flags = 0;
    unsigned showCmd = ShowNormal;
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The stored text; none unless it holds exactly ten numbers.
    static std::optional<WindowPlacement> Parse(const QString &text);
    QString Format() const;

    bool IsMinimized() const { return showCmd == ShowMinimized || showCmd == Minimize || showCmd == ShowMinNoActive; }
    bool IsMaximized() const { return showCmd == ShowMaximized; }
    QRect NormalRect() const { return QRect(left, top, right - left, bottom - top); }
    void SetNormalRect(const QRect &r)
    {
        left = r.left();
        top = r.top();
        right = r.left() + r.width();
        bottom = r.top() + r.height();
    }

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

} // namespace nubo
