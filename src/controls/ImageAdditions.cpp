/*
 * Draws a cap-stretched picture: left and right caps are copied at full width and the middle
 * columns are stretched over whatever width remains. The height is scaled as a whole.
 * horizontallyStretchedImage picks caps that leave exactly one middle column.
 */
#include "ImageAdditions.h"

#include <QPainter>

QImage StretchableImage::drawn(const QSize &size) const
{
    // An empty size or null image gives a null result.
    if (size.isEmpty() || image.isNull())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(1);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The left cap is clamped to the target width and the right cap gets what remains. With caps 2
    // and 2 at width 3, left is 2 and right is 1.
    const int left = qMin(capInsets.left(), size.width());
    const int right = qMin(capInsets.right(), size.width() - left);
    const int sourceMiddle = image.width() - capInsets.left() - capInsets.right();
    const int h = size.height();
    painter.drawImage(QRect(0, 0, left, h), image, QRect(0, 0, left, image.height()));
    painter.drawImage(QRect(size.width() - right, 0, right, h), image,
                      QRect(image.width() - right, 0, right, image.height()));
    // With no source middle or no room left, the middle is skipped and only the caps show.
    if (sourceMiddle > 0 && size.width() - left - right > 0) {
        painter.drawImage(QRect(left, 0, size.width() - left - right, h), image,
                          QRect(capInsets.left(), 0, sourceMiddle, image.height()));
    }
    return result;
}

namespace ImageAdditions {

StretchableImage horizontallyStretchedImage(const QImage &image)
{
    const int width = image.width();
    // Width 5 gives caps 2 and 2 with middle column 2. Width 4 gives 1 and 2. Width 1 gives 0 and
    // 0, so the single column stretches.
    const int left = width > 0 ? (width - 1) / 2 : 0;
    const int right = width > 0 ? width - 1 - left : 0;
    return {image, QMargins(left, 0, right, 0)};
}

} // namespace ImageAdditions
