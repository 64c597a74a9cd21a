#pragma once

#include <QImage>
#include <QSize>

// Turned, mirrored and filled copies of a picture. The picture's scale is its devicePixelRatio; every result
// is drawn at scale 1 (one pixel per point) on a transparent canvas. A null image means "no picture".
namespace ImageRotateFlip {

// The picture turned by radian about its centre, clockwise on screen for a positive angle. With cropMode 1
// the canvas grows to the turned picture's bounding box, rounded to whole pixels; any other mode keeps the
// picture's pixel size, cuts off the corners that fall outside and leaves the uncovered parts transparent.
// Null for a null picture or an angle that is not finite.
QImage rotateImageWithRadian(const QImage &image, double radian, int cropMode);

// The picture mirrored top to bottom / left to right. Our pictures carry no orientation flag (they are
// upright), so the pixels themselves are mirrored.
QImage flipVertical(const QImage &image);
QImage flipHorizontal(const QImage &image);

// The picture scaled, aspect kept, to cover size (in points) and centred; what overflows is cut off.
// Null, with a log line, when there is nothing to draw from or into.
QImage imageByScalingAndCroppingForSize(const QImage &image, const QSize &size);

} // namespace ImageRotateFlip
