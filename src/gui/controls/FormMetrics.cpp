#include "FormMetrics.h"

#include <QFontMetrics>
#include <QStringList>

namespace nubo {

namespace {

// a · b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    const long long n = static_cast<long long>(a) * b;
    const long long q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
    return static_cast<int>(q);
}

} // namespace

QFont FormFont(const QString &face, int pointSize)
{
    QFont font;
    // The form's font faces and the installed families that stand for them: names, not texts.
    if (face == QStringLiteral("ＭＳ ゴシック")) {                                    // not a text
        font.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"), // not a text
                          QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
    } else if (face == QStringLiteral("ＭＳ Ｐゴシック")) {                              // not a text
        font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"), // not a text
                          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(face);
    }
    font.setPointSize(pointSize);
    return font;
}

QFont MainFormFont()
{
    return FormFont(QStringLiteral("ＭＳ ゴシック"), 10); // font face, not a text
}

FormMetrics::FormMetrics(const QFont &font)
{
    // The base units as the dialog manager computes them: the average width of the 52 Latin letters,
    // rounded, and the character height.
    const QFontMetrics fm(font);
    const int width =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_nBaseX = qMax(1, (width / 26 + 1) / 2);
    m_nBaseY = qMax(1, fm.height());
}

int FormMetrics::MapX(int x) const
{
    return MulDiv(x, m_nBaseX, 4);
}

int FormMetrics::MapY(int y) const
{
    return MulDiv(y, m_nBaseY, 8);
}

QRect FormMetrics::MapRect(int x, int y, int w, int h) const
{
    const int left = MapX(x);
    const int top = MapY(y);
    const int right = MapX(x + w);
    const int bottom = MapY(y + h);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace nubo
