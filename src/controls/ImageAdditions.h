#pragma once

#include <QImage>
#include <QMargins>
#include <QSize>

// A picture that widens by repeating its middle column: the caps left and right of it keep their pixels.
struct StretchableImage
{
    QImage image;
    QMargins capInsets;   // left and right caps in pixels; top and bottom are 0

    // The picture drawn at size: caps as they are, the middle column stretched over the rest
    // (height scaled as a whole).
    QImage drawn(const QSize &size) const;
};

namespace ImageAdditions {

// Caps of (width - 1) / 2 on each side, so only the one middle column stretches
// (for an even width the right cap is one pixel wider).
StretchableImage horizontallyStretchedImage(const QImage &image);

} // namespace ImageAdditions
