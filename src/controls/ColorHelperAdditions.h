#pragma once

#include <QColor>

// Colours of the application's own.
namespace ColorHelperAdditions {

QColor prussianBlueColor();

// Each colour component but alpha multiplied by scalar and raised to at least minimum; no upper bound
// (components above 1 make an extended-range colour). Colours that are not RGB are converted to RGB.
QColor colorMultipliedByScalar(const QColor &color, double scalar, double minimum = 0.0);

// A fully saturated, fully bright colour of a random hue (the C library's generator).
QColor randomColor();

} // namespace ColorHelperAdditions
