/*
 * Renders a widget into a scale-1 transparent image, optionally resampling it to a requested size.
 * The resampling is a plain stretch into the target rectangle.
 */
#include "ImageScaling.h"

#include <QPainter>
#include <QWidget>

namespace ImageScaling {

QImage imageFromView(QWidget *view)
{
    // A null or zero-sized widget gives a null image.
    if (!view || view->size().isEmpty())
        return {};
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    // render() draws a hidden widget too and leaves its visibility alone.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

QImage imageFromView(QWidget *view, const QSize &size)
{
    const QImage image = imageFromView(view);
    // When the size already matches, the render is returned without resampling.
    if (!view || view->size() == size)
        return image;
    return imageWithImage(image, size);
}

QImage imageWithImage(const QImage &image, const QSize &size)
{
    if (size.isEmpty())
        return {};
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(1);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched into the full target, so the aspect ratio is not kept. A 200x100 source drawn into
    // 100x100 is squeezed horizontally.
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return scaled;
}

} // namespace ImageScaling
