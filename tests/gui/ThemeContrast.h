#pragma once

// Dark and high-contrast themes for widget tests, and the contrast between two colours as the web
// accessibility guidelines measure it (1:1 for the same colour up to 21:1 for black and white; text
// should reach 4.5:1).

#include <QImage>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nubo::test {

struct Theme {
    const char *name;
    QPalette palette;
};

// A palette with light text on dark grounds, in every colour group.
inline QPalette DarkPalette(const QColor &window, const QColor &text, const QColor &base,
                            const QColor &button)
{
    QPalette p(button, window);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    p.setColor(QPalette::Base, base);
    return p;
}

// Themes of the kind the desktops offer: a dark grey one and an inverse high-contrast one.
inline std::vector<Theme> DarkThemes()
{
    return {
        {"dark", DarkPalette(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec), QColor(0x2d, 0x2d, 0x2d),
                             QColor(0x3a, 0x3a, 0x3a))},
        {"high contrast inverse", DarkPalette(Qt::black, Qt::white, Qt::black, QColor(0x10, 0x10, 0x10))},
    };
}

inline double RelativeLuminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

inline double Contrast(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Two renderings of the same widget, without and with ink: the lowest contrast between a pixel the
// ink changed and the paper it was drawn on, and how many pixels it changed.
inline std::pair<double, int> InkContrast(const QImage &paper, const QImage &inked)
{
    double lowest = 21.0;
    int changed = 0;
    for (int y = 0; y < std::min(paper.height(), inked.height()); ++y) {
        for (int x = 0; x < std::min(paper.width(), inked.width()); ++x) {
            const QRgb before = paper.pixel(x, y);
            const QRgb after = inked.pixel(x, y);
            if ((before & 0xFFFFFF) == (after & 0xFFFFFF))
                continue;
            ++changed;
            lowest = std::min(lowest, Contrast(before, after));
        }
    }
    return {lowest, changed};
}

// The commonest colour in an image (its ground) and, of the colours drawn on it in more than a few
// pixels, the one that stands out most from it.
inline std::pair<QRgb, QRgb> GroundAndStrongestFigure(const QImage &image)
{
    std::vector<std::pair<QRgb, int>> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            auto it = std::find_if(counts.begin(), counts.end(), [c](const auto &e) { return e.first == c; });
            if (it == counts.end())
                counts.emplace_back(c, 1);
            else
                ++it->second;
        }
    }
    if (counts.empty())
        return {0, 0};
    std::sort(counts.begin(), counts.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    const QRgb ground = counts.front().first;
    QRgb figure = ground;
    for (const auto &[colour, pixels] : counts) {
        if (pixels >= 4 && Contrast(colour, ground) > Contrast(figure, ground))
            figure = colour;
    }
    return {ground, figure};
}

} // namespace nubo::test
