/*
 * Chooses between a picture and its @2x variant by device pixel ratio, for loading or measuring,
 * and cuts pieces from loaded strips. A variant that cannot be read falls back to the plain file.
 */
#include "DevicePicture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRect>

namespace nubo {

QString DoubleSizePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral("@2x");
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral("@2x.") + suffix;
}

QImage LoadDeviceImage(const QString &path, qreal ratio)
{
    if (ratio > 1.0) {
        QImage image(DoubleSizePath(path));
        if (!image.isNull()) {
            // The mark is 2 even on a screen of ratio 1.5, because it describes the file; the
            // logical size thus stays that of the plain picture.
            image.setDevicePixelRatio(2.0);
            return image;
        }
    }
    return QImage(path);
}

QSizeF DeviceImageSize(const QString &path, qreal ratio)
{
    if (ratio > 1.0) {
        const QSize twice = QImageReader(DoubleSizePath(path)).size();
        if (twice.isValid())
            return QSizeF(twice) / 2.0;
    }
    const QSize size = QImageReader(path).size();
    return size.isValid() ? QSizeF(size) : QSizeF();
}

QPixmap LoadDevicePixmap(const QString &path, qreal ratio)
{
    return QPixmap::fromImage(LoadDeviceImage(path, ratio));
}

QPixmap StripPiece(const QPixmap &strip, const QRect &logical)
{
    const qreal ratio = strip.devicePixelRatio();
    // copy() counts in device pixels: at ratio 2 the logical rectangle (16, 0, 16, 16) becomes
    // (32, 0, 32, 32).
    const QRect device(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                       qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    QPixmap piece = strip.copy(device);
    piece.setDevicePixelRatio(ratio);
    return piece;
}

} // namespace nubo
