// The dots drawn from a character are what the font gives: each glyph size is compared with a
// rendering made here by other means (Qt's outline of the same font, filled without antialiasing at
// 32 × 32 samples per dot, a dot inked from half its samples up).

#include <array>
#include <cstdlib>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTest>

#include "glyph/CGlyph.h"
#include "glyph/GlyphFromCharacter.h"

using namespace nubo;

namespace {

constexpr int kSamples = 32; // samples per dot, each way
constexpr int kCellSamples = kSamples * kSamples;
// Sampling puts an edge up to a sample off; a cell this close to half covered may go either way.
constexpr int kUndecided = kCellSamples / 32;

struct Reference {
    std::vector<int> inked; // samples inked per cell, top row first
    int size = 0;
    int At(int x, int y) const { return inked[static_cast<size_t>(y) * size + x]; }
};

// The font's outline of the character placed the way the program places it: the em square is the
// box, centred over the advance across, its top on the ascent line.
Reference RenderWithQt(const QString &family, char32_t character, int size)
{
    QFont font(family);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    const qreal em = raw.unitsPerEm();
    raw.setPixelSize(em); // outline and metrics in font units
    const QList<quint32> indexes = raw.glyphIndexesForString(QString::fromUcs4(&character, 1));
    if (indexes.size() != 1 || indexes[0] == 0)
        return {};
    const qreal advance = raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).at(0).x();
    const qreal left = (advance - em) / 2;
    const qreal bottom = raw.ascent() - em; // y up

    // Path: y down from the baseline. Box: row 0 at the top of the em square.
    const qreal scale = size * kSamples / em;
    QTransform place;
    place.scale(scale, scale);
    place.translate(-left, em + bottom);
    QPainterPath path = place.map(raw.pathForGlyph(indexes[0]));
    path.setFillRule(Qt::WindingFill); // overlapping contours add up, as in the font's own rule

    QImage image(size * kSamples, size * kSamples, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, QColor(255, 255, 255));
    painter.end();

    Reference ref;
    ref.size = size;
    ref.inked.assign(static_cast<size_t>(size) * size, 0);
    for (int sy = 0; sy < image.height(); ++sy) {
        const uchar *line = image.constScanLine(sy);
        for (int sx = 0; sx < image.width(); ++sx)
            ref.inked[static_cast<size_t>(sy / kSamples) * size + sx / kSamples] += line[sx] >= 128 ? 1 : 0;
    }
    return ref;
}

QString CharacterText(char32_t character)
{
    return QString::fromUcs4(&character, 1);
}

} // namespace

class TestCharacterDots : public QObject {
    Q_OBJECT

private slots:
    void everySizeMatchesTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<uint>("character");
        QTest::newRow("髙 gothic") << QStringLiteral("IPAGothic") << uint(U'髙');
        QTest::newRow("﨑 gothic") << QStringLiteral("IPAGothic") << uint(U'﨑');
        QTest::newRow("𠀋 outside the basic plane") << QStringLiteral("IPAGothic") << uint(U'\U0002000B');
        QTest::newRow("髙 mincho") << QStringLiteral("IPAMincho") << uint(U'髙');
        QTest::newRow("narrow letter, proportional") << QStringLiteral("IPAPGothic") << uint(U'i');
    }

    void everySizeMatchesTheFont()
    {
        QFETCH(QString, family);
        QFETCH(uint, character);
        const char32_t ch = character;
        std::array<CGlyph, kGlyphSizeCount> glyphs;
        const CharacterChoice choice{CharacterText(ch).toStdString(), family.toStdString(), false};
        const std::optional<std::string> problem = RenderCharacterGlyphs(choice, kAllGlyphSizesMask, glyphs);
        QVERIFY2(!problem, problem ? problem->c_str() : "");

        for (int i = 0; i < kGlyphSizeCount; ++i) {
            const int size = kGlyphSizes[i];
            const Reference ref = RenderWithQt(family, ch, size);
            QCOMPARE(ref.size, size);
            const CGlyph &glyph = glyphs[i];
            QCOMPARE(glyph.Width(), size);
            QCOMPARE(glyph.Height(), size);
            QVERIFY(!glyph.IsBlank());
            int undecided = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const int inked = ref.At(x, y);
                    if (std::abs(2 * inked - kCellSamples) <= 2 * kUndecided) {
                        ++undecided;
                        continue;
                    }
                    const bool expected = 2 * inked >= kCellSamples;
                    if (glyph.GetDot(x, y) != expected)
                        QFAIL(
                            qPrintable(QStringLiteral("size %1, dot (%2, %3): drawn %4, font covers %5 of %6")
                                           .arg(size)
                                           .arg(x)
                                           .arg(y)
                                           .arg(glyph.GetDot(x, y))
                                           .arg(inked)
                                           .arg(kCellSamples)));
                }
            }
            // Nearly every dot is decided; a rendering off by a fraction of a dot would not be.
            QVERIFY2(undecided * 8 < size * size,
                     qPrintable(QStringLiteral("size %1: %2 undecided").arg(size).arg(undecided)));
        }
    }
};

QTEST_MAIN(TestCharacterDots)
#include "TestCharacterDots.moc"
