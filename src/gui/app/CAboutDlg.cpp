/*
 * Builds a fixed-size dialog whose rectangles are given in dialog units and turned into pixels by
 * FormMetrics for the form font. The constructor does all the work: AboutPicture loads the picture
 * and recolours its background before it goes into a label, the texts come from the string table,
 * and OK ends the dialog through accept.
 */
#include "CAboutDlg.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "CCommandTable.h"
#include "app/StringIds.h"
#include "app/TableText.h"
#include "controls/DevicePicture.h"
#include "controls/FormMetrics.h"

namespace nubo {

namespace {

// The picture for the device pixel ratio with its background colour RGB(0, 128, 128) shown as the
// button face.
QPixmap AboutPicture(const QColor &face, qreal ratio)
{
    QImage image = LoadDeviceImage(QStringLiteral(":/images/about.png"), ratio);
    // Without the picture the result is a null pixmap, and the dialog opens with an empty label.
    if (image.isNull())
        return {};
    // RGB32 stores one QRgb per pixel, which the cast of each scan line below relies on.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = qRgb(0, 128, 128);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is forced to FF before the
            // comparison; the key from qRgb has FF there too (0xFF008080).
            if ((line[x] | 0xFF000000u) == key)
                line[x] = face.rgb();
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    CCommandTable::SetId(this, 100);
    setWindowTitle(TableText(IDS_ABOUT_TITLE));
    // Set before FormMetrics is made, because the metrics are taken from this font.
    setFont(MainFormFont());
    const FormMetrics dlu(font());
    setFixedSize(dlu.MapRect(0, 0, 277, 122).size());

    m_pPicture = new QLabel(this);
    CCommandTable::SetId(m_pPicture, 1064);
    m_pPicture->setPixmap(AboutPicture(palette().color(QPalette::Button), devicePixelRatio()));
    m_pPicture->setAccessibleName(TableText(IDS_APP_NAME));
    const QRect pictureRect = dlu.MapRect(11, 14, 28, 28);
    // Only the corner follows the font; the size stays 48 by 48, whatever 28 by 28 units come to.
    m_pPicture->setGeometry(QRect(pictureRect.topLeft(), QSize(48, 48)));

    auto *name = new QLabel(TableText(IDS_ABOUT_PRODUCT), this);
    name->setAlignment(Qt::AlignCenter);
    name->setGeometry(dlu.MapRect(40, 24, 226, 10));
    auto *version = new QLabel(TableText(IDS_ABOUT_VERSION), this);
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(dlu.MapRect(40, 48, 226, 10));

    auto *ok = new QPushButton(TableText(IDS_BUTTON_OK), this);
    CCommandTable::SetId(ok, 1);
    ok->setDefault(true);
    ok->setGeometry(dlu.MapRect(113, 96, 50, 16));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace nubo
