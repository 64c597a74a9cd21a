#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>

// The pictures of the pulsing marker: a glossy dot with a white rim and the white ring with a coloured
// glow that grows out of it. Drawn once per colour and kept.
namespace PulsingMarkerImages {

// The dot in a picture of size (points) at a pixel ratio.
QImage dot(const QColor &colour, const QSizeF &size, qreal pixelRatio);
// The ring of a radius (points) in a square of side 2 * (radius + radius / 6).
QImage ring(double radius, const QColor &colour, qreal pixelRatio);

} // namespace PulsingMarkerImages
