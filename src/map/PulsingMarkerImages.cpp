/*
 * Draws the pulsing marker's glossy dot and glowing ring into transparent premultiplied images and
 * keeps each result in one shared cache keyed by kind, size or radius, colour and pixel ratio.
 * Both pictures come from the same helpers: blank makes a canvas sized in points, shadowOf paints
 * a shape, offset, onto its own canvas and blurs it, and composite lays a finished layer over the
 * picture with a blend mode. The dot's numbered steps are painted in order, each over the last, so
 * reordering them changes the picture.
 */
#include "PulsingMarkerImages.h"

#include "ImageBlur.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

QImage blank(const QSizeF &size, qreal ratio)
{
    // Pixel dimensions are rounded up so that a fractional point size is still fully covered: 15.3
    // points at ratio 2 is 30.6, which gives 31 pixels. Setting the device pixel ratio afterwards
    // lets every painter on the image work in points.
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage starts with undefined pixels, so it is filled transparent before any layer is
    // drawn over it.
    image.fill(Qt::transparent);
    return image;
}

QPainterPath oval(const QRectF &rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// White at alpha 1, 0.5 and 0 at 0, 0.49 and 1, between two circles about one centre, padded both ways.
QRadialGradient whiteGlow(QPointF centre, double fromRadius, double toRadius)
{
    QRadialGradient gradient(centre, toRadius, centre, fromRadius);
    gradient.setColorAt(0.0, QColor::fromRgbF(1, 1, 1, 1.0f));
    gradient.setColorAt(0.49, QColor::fromRgbF(1, 1, 1, 0.5f));
    gradient.setColorAt(1.0, QColor::fromRgbF(1, 1, 1, 0.0f));
    gradient.setSpread(QGradient::PadSpread);
    return gradient;
}

// The shape's shadow in a colour: its alpha, moved, blurred (the platform's blur b is about a Gaussian
// of sigma b / 2) and coloured.
QImage shadowOf(const QPainterPath &shape, const QSizeF &size, qreal ratio, QPointF offset, double blur, const QColor &colour)
{
    QImage shadow = blank(size, ratio);
    {
        QPainter painter(&shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset);
        painter.fillPath(shape, colour);
    }
    // The blur amount is halved and turned from points into pixels, so a blur of 2.0 at ratio 3
    // becomes 3.0.
    ImageBlur::blur(shadow, blur / 2.0 * ratio);
    return shadow;
}

// A layer composited onto the picture with a blend mode and an opacity.
void composite(QImage &target, const QImage &layer, QPainter::CompositionMode mode, double opacity)
{
    QPainter painter(&target);
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
}

QColor darker(const QColor &colour)
{
    // Each colour channel drops by a tenth while alpha moves towards opaque: alpha 0.5 becomes
    // 0.55, and alpha 1 stays 1.
    return QColor::fromRgbF(colour.redF() * 0.9f, colour.greenF() * 0.9f, colour.blueF() * 0.9f,
                            colour.alphaF() * 0.9f + 0.1f);
}

QString cacheKey(const char *kind, double value, const QColor &colour, qreal ratio)
{
    // The colour enters the key as 32-bit ARGB, so colours that differ only below 8-bit precision
    // share one entry.
    return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(kind)).arg(value).arg(colour.rgba64().toArgb32()).arg(ratio);
}

QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> images;
    // The whole map is dropped, not trimmed, once it holds more than 64 images. The check runs on
    // each access, so the map can briefly hold 65.
    if (images.size() > 64)
        images.clear();
    return images;
}

} // namespace

namespace PulsingMarkerImages {

QImage dot(const QColor &colour, const QSizeF &size, qreal ratio)
{
    // Width and height are folded into one number for the key: 15 by 15 points gives 15015.
    const QString key = cacheKey("dot", size.width() * 1000 + size.height(), colour, ratio);
    if (const auto found = cache().constFind(key); found != cache().cend())
        return found.value();

    // The dot's shapes use fixed point coordinates whatever size is asked for. The 14-point oval
    // at 0.5, with the 1-point rim drawn on its edge, spans 0 to 15 points.
    const QPainterPath o = oval(QRectF(0.5, 0.5, 14, 14));
    QColor shadowColour = colour;
    shadowColour.setAlphaF(0.5f);
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);

    QImage image = blank(size, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // 1-2: the darker dot over its soft shadow, then the dot in the colour itself.
        painter.drawImage(QPointF(0, 0), shadowOf(o, size, ratio, {0.5, 0.5}, 1.5, shadowColour));
        painter.fillPath(o, darker(colour));
        painter.fillPath(o, colour);
    }

    // 3: a broad highlight towards the lower right.
    {
        QImage layer = blank(size, ratio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(o);
        // The clip is the overlap of the dot and a copy of it moved 2.5 points right and down, so
        // the highlight stays in the dot's lower-right part.
        painter.setClipPath(oval(QRectF(3, 3, 14, 14)), Qt::IntersectClip);
        painter.fillRect(QRectF(QPointF(0, 0), size), whiteGlow({10, 10}, 0.54, 5.93));
        painter.end();
        composite(image, layer, QPainter::CompositionMode_Overlay, 0.5);
    }

    // 4: a white inner shadow along the upper left of a larger oval, twice.
    {
        const QPainterPath s = oval(QRectF(-1.5, -0.5, 16, 16));
        QPainterPath outside;
        outside.addRect(QRectF(-20, -20, size.width() + 40, size.height() + 40));
        outside.addPath(s);
        // Even-odd filling leaves s as a hole in a rectangle 20 points wider on each side. Once
        // moved and blurred, the white spills inward across the edge of s without the rectangle's
        // own border entering the blur.
        outside.setFillRule(Qt::OddEvenFill);
        const QImage inner = shadowOf(outside, size, ratio, {-1.1, -2.1}, 2.0, white);
        QImage layer = blank(size, ratio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(o);
        painter.setClipPath(s, Qt::IntersectClip);
        painter.drawImage(QPointF(0, 0), inner);
        painter.end();
        composite(image, layer, QPainter::CompositionMode_Overlay, 1.0);
        composite(image, layer, QPainter::CompositionMode_Overlay, 1.0);
    }

    // 5: the gloss at the upper left.
    {
        const QPainterPath p = oval(QRectF(1.5, 0.5, 7.5, 7.5));
        QImage layer = blank(size, ratio);
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(o);
        painter.setClipPath(p, Qt::IntersectClip);
        painter.fillRect(QRectF(QPointF(0, 0), size), whiteGlow({5.25, 4.25}, 0.68, 2.68));
        // Two glows with the same centre and different outer radii are stacked, so the middle
        // comes out brighter than one pass would make it.
        painter.fillRect(QRectF(QPointF(0, 0), size), whiteGlow({5.25, 4.25}, 0.68, 1.93));
        painter.end();
        composite(image, layer, QPainter::CompositionMode_Overlay, 1.0);
    }

    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // 6: the spot of light, blended normally.
        painter.save();
        painter.setClipPath(oval(QRectF(2, 1, 6.5, 6.5)));
        painter.fillRect(QRectF(QPointF(0, 0), size), whiteGlow({5.25, 4.25}, 0.5, 1.47));
        painter.restore();
        // 7: the rim.
        painter.setPen(QPen(darker(colour), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(o);
    }
    cache().insert(key, image);
    return image;
}

QImage ring(double radius, const QColor &colour, qreal ratio)
{
    const QString key = cacheKey("ring", radius, colour, ratio);
    if (const auto found = cache().constFind(key); found != cache().cend())
        return found.value();

    const double glow = radius / 6.0;
    const double thickness = radius / 24.0;
    // For radius 24, glow is 4 and thickness 1. That gives a 56-point square, an outer circle at
    // (4, 4) that is 48 across, and an inner circle inset by 1, so even-odd filling leaves a
    // 1-point band.
    const QSizeF size(2 * (radius + glow), 2 * (radius + glow));
    const QRectF outer(glow, glow, 2 * radius, 2 * radius);
    QPainterPath shape;
    shape.addEllipse(outer);
    shape.addEllipse(outer.adjusted(thickness, thickness, -thickness, -thickness));
    shape.setFillRule(Qt::OddEvenFill);

    QImage image = blank(size, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Six fills whose glows shrink (blur glow x min(i, 1) for i = 1.3 down by 0.18 while above 0.3);
    // the white ring ends on top of them all.
    for (float i = 1.3f; i > 0.3f; i -= 0.18f)
        painter.drawImage(QPointF(0, 0), shadowOf(shape, size, ratio, {0, 0}, glow * std::min(double(i), 1.0), colour));
    painter.fillPath(shape, Qt::white);
    painter.end();
    cache().insert(key, image);
    return image;
}

} // namespace PulsingMarkerImages
