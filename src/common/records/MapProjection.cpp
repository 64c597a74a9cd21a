/*
 * Converts between decimal degrees and the 2^28-unit Web-Mercator square, measures great-circle
 * distance on the same sphere, and gives the metres-to-map-units scale. Latitudes are clamped to
 * the square's limits before projecting or scaling.
 */
#include "MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace MapProjection {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double clampedLatitude(double latitude)
{
    return std::clamp(latitude, -maxLatitude, maxLatitude);
}

} // namespace

MapPoint fromCoordinate(double latitude, double longitude)
{
    const double sinLatitude = std::sin(clampedLatitude(latitude) * kRadiansPerDegree);
    const double x = (longitude + 180.0) / 360.0;
    // Example: latitude 0 and longitude 0 give sinLatitude 0, x 0.5 and y 0.5, so the point is
    // (134217728, 134217728), the centre of the square.
    const double y = 0.5 - std::log((1.0 + sinLatitude) / (1.0 - sinLatitude)) / (4.0 * std::numbers::pi);
    return {x * worldSize, y * worldSize};
}

std::pair<double, double> toCoordinate(MapPoint point)
{
    const double longitude = point.x / worldSize * 360.0 - 180.0;
    const double mercator = std::numbers::pi * (1.0 - 2.0 * point.y / worldSize);
    // This inverts the projection: y 0 gives mercator pi, and atan(sinh(pi)) is about 85.0511
    // degrees, the northern limit.
    const double latitude = std::atan(std::sinh(mercator)) / kRadiansPerDegree;
    return {latitude, longitude};
}

double metersBetween(double latitude1, double longitude1, double latitude2, double longitude2)
{
    // Haversine: well conditioned for the few metres that decide whether a track grows.
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    const double halfDeltaPhi = (phi2 - phi1) / 2.0;
    const double halfDeltaLambda = (longitude2 - longitude1) * kRadiansPerDegree / 2.0;
    const double sinPhi = std::sin(halfDeltaPhi);
    const double sinLambda = std::sin(halfDeltaLambda);
    const double h = sinPhi * sinPhi + std::cos(phi1) * std::cos(phi2) * sinLambda * sinLambda;
    // min(1.0, h) keeps the asin argument inside its domain when rounding pushes h just above 1
    // for nearly antipodal points.
    return 2.0 * earthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

double metersBetween(MapPoint a, MapPoint b)
{
    const auto [latitude1, longitude1] = toCoordinate(a);
    const auto [latitude2, longitude2] = toCoordinate(b);
    return metersBetween(latitude1, longitude1, latitude2, longitude2);
}

double mapPointsPerMeterAtLatitude(double latitude)
{
    const double circumference = 2.0 * std::numbers::pi * earthRadius;
    // Clamping keeps the cosine above zero. At the equator the scale is about 6.70 map units per
    // metre, and at latitude 60 it is about 13.4.
    return worldSize / (circumference * std::cos(clampedLatitude(latitude) * kRadiansPerDegree));
}

} // namespace MapProjection
