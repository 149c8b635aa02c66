/*
 * Draws a button from three pictures and, if asked, a one-pixel frame. LoadBitmaps fills the
 * pictures, and StateIndex then picks one of them at each paint from the pressed and hot flags.
 * StateIndex and DrawsFrame are virtual, so a derived button can change its look without its own
 * painting code.
 */
#include "CNUBOButton.h"

#include <QImage>
#include <QPainter>

#include "DevicePicture.h"

namespace nubo {

namespace {

// The picture for the device pixel ratio with every pixel of the key colour made transparent.
QPixmap LoadKeyedPicture(const QString &path, qreal ratio)
{
    QImage image = LoadDeviceImage(path, ratio);
    if (image.isNull())
        return {};
    // This format has 32 bits per pixel with alpha, which the QRgb access below relies on and
    // which transparency needs.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Forcing alpha to full makes the comparison depend on colour alone: 0x00D4007F
            // matches as well as 0xFFD4007F.
            if ((line[x] | 0xFF000000u) == CNUBOButton::kTransparentKey)
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

CNUBOButton::CNUBOButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

bool CNUBOButton::LoadBitmaps(const QString &normal, const QString &hot, const QString &pressed, bool frame)
{
    const qreal ratio = devicePixelRatio();
    std::array<QPixmap, 3> images = {LoadKeyedPicture(normal, ratio), LoadKeyedPicture(hot, ratio),
                                     LoadKeyedPicture(pressed, ratio)};
    // The members change only after all three pictures pass, so a failed load leaves the button as
    // it was. Sizes are compared in logical pixels.
    for (const QPixmap &image : images) {
        if (image.isNull() || image.deviceIndependentSize() != images[0].deviceIndependentSize())
            return false;
    }
    m_images = std::move(images);
    m_bFrame = frame;
    update();
    return true;
}

QSize CNUBOButton::ImageSize() const
{
    return m_images[0].deviceIndependentSize().toSize();
}

void CNUBOButton::SizeToContent()
{
    if (HasImages())
        resize(ImageSize());
}

QSize CNUBOButton::sizeHint() const
{
    return HasImages() ? ImageSize() : QSize(16, 16);
}

void CNUBOButton::SetHot(bool hot)
{
    // Stops a repeated call from repainting and from sending the signal again.
    if (hot == m_bHot)
        return;
    m_bHot = hot;
    update();
    emit hotChanged(hot);
}

int CNUBOButton::StateIndex() const
{
    // Pressed wins over hot, so a button held down under the pointer shows picture 2.
    if (isDown())
        return 2;
    return m_bHot ? 1 : 0;
}

void CNUBOButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Transparent parts of the picture keep what the form shows behind the button.
    const QPixmap &image = m_images[static_cast<size_t>(StateIndex())];
    if (!image.isNull())
        painter.drawPixmap(rect(), image);
    if (DrawsFrame())
        DrawFrame(painter);
}

void CNUBOButton::DrawFrame(QPainter &painter) const
{
    const QPalette &pal = palette();
    // In the normal state both colours equal the button face, so the frame blends in. Hot looks
    // raised, pressed looks sunken.
    QColor topLeft = pal.color(QPalette::Button);
    QColor bottomRight = topLeft;
    const int state = StateIndex();
    if (state == 2) {
        topLeft = pal.color(QPalette::Dark);
        bottomRight = pal.color(QPalette::Light);
    } else if (state == 1) {
        topLeft = pal.color(QPalette::Light);
        bottomRight = pal.color(QPalette::Dark);
    }
    const QRect r = rect();
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the top right and bottom left corners take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace nubo
