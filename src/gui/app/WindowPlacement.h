#pragma once

// The main window's placement as the profile keeps it in "Settings"/"WindowsPosition": ten numbers,
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d": flags, show state, minimised position x and y, maximised position
// x and y, and left, top, right and bottom of the normal rectangle.

#include <QList>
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

    bool IsMinimized() const
    {
        return showCmd == ShowMinimized || showCmd == Minimize || showCmd == ShowMinNoActive;
    }
    bool IsMaximized() const { return showCmd == ShowMaximized; }
    QRect NormalRect() const { return QRect(left, top, right - left, bottom - top); }
    void SetNormalRect(const QRect &r)
    {
        left = r.left();
        top = r.top();
        right = r.left() + r.width();
        bottom = r.top() + r.height();
    }

    // True where the window system, not the program, decides where windows go (Wayland): a position
    // is then neither applied nor learnt from the window.
    static bool SystemPlacesWindows(const QString &platformName);
    // The normal rectangle to restore on screens whose available areas are given (primary: the
    // primary screen's): the stored one when it lies wholly on one of them, or else its size, cut to
    // the primary area, centred there. Where the system places windows only the size counts (cut to
    // the primary area) and the position returned means nothing.
    QRect RestorableRect(const QList<QRect> &available, const QRect &primary, bool systemPlaces) const;
    // Where the system places windows: takes the position of the stored placement, or 0,0 without
    // one, in place of the position read back from the window.
    void KeepStoredPosition(const std::optional<WindowPlacement> &stored);

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

} // namespace nubo
