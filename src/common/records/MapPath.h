#pragma once

#include "MapProjection.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

// The growing track of a moving device, oldest point first, in map points. A point 5.0 m or less from the
// last stored one is refused, so a device that stands still adds nothing. A path always holds at least its
// first point. Several owners (the session's track store, the moving marker, the route display) share one
// path, so it is handed out as std::shared_ptr and cannot be copied.
class MapPath
{
public:
    using MapPoint = MapProjection::MapPoint;

    static constexpr std::uint64_t initialSpace = 1000;
    static constexpr double minimumStepMeters = 5.0;

    MapPath(double latitude, double longitude);
    static std::shared_ptr<MapPath> initWithCoordinate(double latitude, double longitude);

    void addCoordinate(double latitude, double longitude);
    // False, and nothing added, for a point within 5.0 m of the last one or one that is not finite.
    bool addPoint(MapPoint point);

    // One contiguous array of pointCount() points; valid until the next point is added.
    const MapPoint *points() const { return m_points.data(); }
    std::uint64_t pointCount() const { return m_points.size(); }
    // Room before the array grows: 1000, then doubled each time it is full.
    std::uint64_t pointSpace() const { return m_pointSpace; }

private:
    Q_DISABLE_COPY_MOVE(MapPath)

    bool append(MapPoint point, double latitude, double longitude);

    std::vector<MapPoint> m_points;
    std::uint64_t m_pointSpace = initialSpace;
    // The last point's coordinate, so a new point is measured without converting the old one back.
    double m_lastLatitude = 0.0;
    double m_lastLongitude = 0.0;
};
