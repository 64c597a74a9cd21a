#include "ImageRotateFlip.h"

#include "ControlsLogging.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

QImage transparentCanvas(const QSize &size)
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.setDevicePixelRatio(1);
    canvas.fill(Qt::transparent);
    return canvas;
}

QImage mirroredAtScaleOne(const QImage &image, bool horizontally, bool vertically)
{
    if (image.isNull())
        return {};
    QImage mirrored = image.mirrored(horizontally, vertically);
    mirrored.setDevicePixelRatio(1);
    return mirrored;
}

// The picture scaled by the larger of the two factors, so it covers the canvas, and centred on the axis
// that overflows. A picture of exactly the canvas size gets factor 1 and lands at (0, 0).
QImage filledCanvas(const QImage &image, const QSize &size)
{
    const QSizeF points = image.deviceIndependentSize();
    // An empty picture would make the factors infinite.
    if (points.isEmpty() || size.isEmpty())
        return {};
    const double fw = size.width() / points.width();
    const double fh = size.height() / points.height();
    const QSizeF drawn = points * qMax(fw, fh);
    QPointF at;
    if (fw > fh)
        at.setY((size.height() - drawn.height()) / 2);
    else if (fw < fh)
        at.setX((size.width() - drawn.width()) / 2);

    QImage canvas = transparentCanvas(size);
    if (canvas.isNull())
        return {};
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, drawn), image);
    painter.end();
    return canvas;
}

} // namespace

namespace ImageRotateFlip {

QImage rotateImageWithRadian(const QImage &image, double radian, int cropMode)
{
    if (image.isNull() || !std::isfinite(radian))
        return {};
    // Pixel sizes: the picture's points times its scale.
    const double w = image.width();
    const double h = image.height();
    const double cosA = std::cos(radian);
    const double sinA = std::sin(radian);

    QSize canvasSize = image.size();
    // Rounding also absorbs the 1e-16 that cos(pi / 2) leaves, so a quarter turn gets exactly the swapped size.
    if (cropMode == 1) {
        canvasSize = QSize(qRound(std::abs(w * cosA) + std::abs(h * sinA)),
                           qRound(std::abs(w * sinA) + std::abs(h * cosA)));
    }
    QImage canvas = transparentCanvas(canvasSize);
    if (canvas.isNull())
        return {};

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(canvasSize.width() / 2.0, canvasSize.height() / 2.0);
    painter.setTransform(QTransform(cosA, sinA, -sinA, cosA, 0, 0), true);
    painter.translate(-w / 2, -h / 2);
    painter.drawImage(QRectF(0, 0, w, h), image);
    painter.end();
    return canvas;
}

QImage flipVertical(const QImage &image)
{
    return mirroredAtScaleOne(image, false, true);
}

QImage flipHorizontal(const QImage &image)
{
    return mirroredAtScaleOne(image, true, false);
}

QImage imageByScalingAndCroppingForSize(const QImage &image, const QSize &size)
{
    const QImage filled = filledCanvas(image, size);
    if (filled.isNull())
        qCWarning(lcControls) << "could not scale image";
    return filled;
}

} // namespace ImageRotateFlip
