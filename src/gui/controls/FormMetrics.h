#pragma once

// The fonts of the forms and the dialog-unit geometry derived from them.
//
// The forms are designed in dialog units of their font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its character height. "ＭＳ ゴシック" is shown
// with IPAGothic and "ＭＳ Ｐゴシック" with IPAPGothic, with fontconfig's fallbacks behind them.

#include <QFont>
#include <QRect>
#include <QString>

namespace nubo {

// The font for a face name and point size of a form (unknown faces are kept as they are).
QFont FormFont(const QString &face, int pointSize);

// The fixed-pitch form font ("ＭＳ ゴシック" 10 point) used by the main view and the About box.
QFont MainFormFont();

class FormMetrics {
public:
    explicit FormMetrics(const QFont &font);

    int BaseUnitX() const { return m_nBaseX; }
    int BaseUnitY() const { return m_nBaseY; }

    // A rectangle in dialog units (left, top, width, height) in pixels. Each edge is converted on its
    // own and rounded, as the form's template is laid out.
    QRect MapRect(int x, int y, int w, int h) const;
    int MapX(int x) const;
    int MapY(int y) const;

private:
    int m_nBaseX = 1;
    int m_nBaseY = 1;
};

} // namespace nubo
