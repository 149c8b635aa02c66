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
    image = image.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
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
    // Only the normal picture is decoded now; the hot and pressed ones are checked by their size alone
    // and decoded when the button first shows them, which most buttons of a start never do.
    const qreal ratio = devicePixelRatio();
    QPixmap first = LoadKeyedPicture(normal, ratio);
    const QSizeF size = first.deviceIndependentSize();
    if (first.isNull() || DeviceImageSize(hot, ratio) != size || DeviceImageSize(pressed, ratio) != size)
        return false;
    m_images = {std::move(first), QPixmap(), QPixmap()};
    m_paths = {normal, hot, pressed};
    m_ratio = ratio;
    m_bFrame = frame;
    update();
    return true;
}

const QPixmap &CNUBOButton::Picture(int state) const
{
    QPixmap &image = m_images[static_cast<size_t>(state)];
    if (image.isNull() && !m_paths[static_cast<size_t>(state)].isEmpty()) {
        image = LoadKeyedPicture(m_paths[static_cast<size_t>(state)], m_ratio);
        // Checked by its size at load: a picture that then fails to decode shows the normal one.
        if (image.isNull())
            image = m_images[0];
    }
    return image;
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
    const QPixmap &image = Picture(StateIndex());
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
