/*
 * Builds a device track from coordinates or map points. Each new point goes through append, which
 * refuses non-finite points and steps of 5.0 m or less, and keeps the last coordinate so that
 * distances never need the stored points.
 */
#include "MapPath.h"

#include <algorithm>
#include <cmath>

MapPath::MapPath(double latitude, double longitude)
{
    m_points.reserve(m_pointSpace);
    // The stored coordinate is clamped the way the projection clamps it, so the first step is
    // measured from where the first point was drawn.
    m_lastLatitude = std::clamp(latitude, -MapProjection::maxLatitude, MapProjection::maxLatitude);
    m_lastLongitude = longitude;
    m_points.push_back(MapProjection::fromCoordinate(latitude, longitude));
}

std::shared_ptr<MapPath> MapPath::initWithCoordinate(double latitude, double longitude)
{
    return std::make_shared<MapPath>(latitude, longitude);
}

void MapPath::addCoordinate(double latitude, double longitude)
{
    const double clamped = std::clamp(latitude, -MapProjection::maxLatitude, MapProjection::maxLatitude);
    append(MapProjection::fromCoordinate(latitude, longitude), clamped, longitude);
}

bool MapPath::addPoint(MapPoint point)
{
    const auto [latitude, longitude] = MapProjection::toCoordinate(point);
    return append(point, latitude, longitude);
}

bool MapPath::append(MapPoint point, double latitude, double longitude)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return false;
    const double distance = MapProjection::metersBetween(m_lastLatitude, m_lastLongitude, latitude, longitude);
    // The negated comparison refuses a NaN distance as well.
    if (!(distance > minimumStepMeters))
        return false;
    // Example: at 1000 stored points the room becomes 2000 before the 1001st is stored.
    if (m_points.size() == m_pointSpace) {
        m_pointSpace *= 2;
        m_points.reserve(m_pointSpace);
    }
    m_points.push_back(point);
    m_lastLatitude = latitude;
    m_lastLongitude = longitude;
    return true;
}
