#pragma once

// Pictures drawn at the pixel density of the screen. Beside every interface picture name.png the
// resources hold name@2x.png at twice the size. On a screen with a device pixel ratio above 1 that one
// is loaded instead and marked with ratio 2, so that it is drawn at the size of the plain picture with
// every screen pixel its own. At ratio 1 the plain picture is loaded as it is.

#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace nubo {

// The name of the double-size variant of a picture: ":/images/a.png" gives ":/images/a@2x.png".
QString DoubleSizePath(const QString &path);

// The picture at path for a device pixel ratio: the double-size variant when the ratio is above 1 and
// that file loads, else the picture itself. Null when neither loads.
QImage LoadDeviceImage(const QString &path, qreal ratio);
QPixmap LoadDevicePixmap(const QString &path, qreal ratio);
// The size, in logical pixels, of the picture LoadDeviceImage would give, read from the file's header
// alone; invalid when neither file can be read.
QSizeF DeviceImageSize(const QString &path, qreal ratio);

// The part of a picture strip at a logical rectangle, at the strip's own ratio.
QPixmap StripPiece(const QPixmap &strip, const QRect &logical);

} // namespace nubo
