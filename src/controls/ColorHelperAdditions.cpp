/*
 * Provides the application's colour helpers: a fixed blue, a component scaling with a lower bound,
 * and a random hue.
 */
#include "ColorHelperAdditions.h"

#include <algorithm>
#include <cstdlib>

namespace ColorHelperAdditions {

QColor prussianBlueColor()
{
    return QColor::fromRgbF(0.34f, 0.42f, 0.55f, 1.0f);
}

QColor colorMultipliedByScalar(const QColor &color, double scalar, double minimum)
{
    // getRgbF converts any other colour model itself and keeps extended components.
    float r = 0, g = 0, b = 0, a = 0;
    color.getRgbF(&r, &g, &b, &a);
    // For example, with scalar 0.5 and minimum 0.2, a component of 0.3 becomes max(0.15, 0.2) =
    // 0.2.
    const auto scaled = [&](float component) { return float(std::max(component * scalar, minimum)); };
    return QColor::fromRgbF(scaled(r), scaled(g), scaled(b), a);
}

QColor randomColor()
{
    const double hue = std::rand() / 2147483647.0;
    // std::min keeps the hue at most 1.0.
    return QColor::fromHsvF(float(std::min(hue, 1.0)), 1.0f, 1.0f, 1.0f);
}

} // namespace ColorHelperAdditions
