#pragma once

#include <utility>

// Web-Mercator map points: the world is a square of 2^28 units, x growing east from longitude -180 and
// y growing south from the projection's northern limit. Coordinates are decimal degrees.
namespace MapProjection {

inline constexpr double worldSize = 268435456.0;          // 2^28
inline constexpr double earthRadius = 6378137.0;          // metres; the sphere of both projection and distances
inline constexpr double maxLatitude = 85.0511287798066;   // where the square world ends north and south

struct MapPoint
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const MapPoint &, const MapPoint &) = default;
};

// Latitudes beyond the projection's limits are taken at the limit, so every finite coordinate gives a
// finite point.
MapPoint fromCoordinate(double latitude, double longitude);
// (latitude, longitude) of a map point.
std::pair<double, double> toCoordinate(MapPoint point);

// Great-circle distance in metres. Every distance of the map and the tracks is measured with this.
double metersBetween(double latitude1, double longitude1, double latitude2, double longitude2);
double metersBetween(MapPoint a, MapPoint b);

// Map units per metre on the ground at a latitude: the scale of circles drawn in map points.
double mapPointsPerMeterAtLatitude(double latitude);

} // namespace MapProjection
