#pragma once

// Small helpers shared by the glyph editor's widget tests: mouse gestures on dots of the canvas and
// glyphs drawn from text pictures.

#include <QSettings>
#include <QTest>

#include <initializer_list>
#include <string_view>

#include "glyph/CGlyph.h"
#include "glyph/CGlyphEditCtrl.h"

namespace nubo::test {

// Keeps the program's profile in a folder of the test's own.
inline void UseProfileFolder(const QString &path)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

inline QPoint At(const CGlyphEditCtrl &canvas, int x, int y)
{
    return canvas.DotRect(x, y).center();
}

inline void Click(CGlyphEditCtrl &canvas, int x, int y)
{
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, At(canvas, x, y));
}

// Press on the first dot, move through the others, release on the last.
inline void Drag(CGlyphEditCtrl &canvas, std::initializer_list<QPoint> dots)
{
    const QPoint *first = dots.begin();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, At(canvas, first->x(), first->y()));
    for (const QPoint &d : dots)
        QTest::mouseMove(&canvas, At(canvas, d.x(), d.y()));
    const QPoint &last = *(dots.end() - 1);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, At(canvas, last.x(), last.y()));
}

// A rubber band with the selection tool from just inside the top-left corner of dot (x1, y1) to the
// bottom-right pixel of dot (x2, y2): it selects those dots and the ones between.
inline void Band(CGlyphEditCtrl &canvas, int x1, int y1, int x2, int y2)
{
    const QPoint from = canvas.DotRect(x1, y1).topLeft() + QPoint(1, 1);
    const QPoint to = canvas.DotRect(x2, y2).bottomRight();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(&canvas, (from + to) / 2);
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
}

inline CGlyph Blank(int size)
{
    CGlyph g;
    g.SetSize(size, size);
    g.Clear();
    return g;
}

// A glyph of the given size whose set dots are the '#' of the rows (top-left aligned).
inline CGlyph FromRows(int size, std::initializer_list<std::string_view> rows)
{
    CGlyph g = Blank(size);
    int y = 0;
    for (std::string_view row : rows) {
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x] == '#')
                g.SetDot(int(x), y);
        }
        ++y;
    }
    return g;
}

inline int CountDots(const CGlyph &g)
{
    int n = 0;
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x)
            n += g.GetDot(x, y) ? 1 : 0;
    return n;
}

// True when the two glyphs have the same size and the same dots.
inline bool SameDots(const CGlyph &a, const CGlyph &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetDot(x, y) != b.GetDot(x, y))
                return false;
    return true;
}

} // namespace nubo::test
