/*
 * A circle overlay made of a centre coordinate and a radius in metres, measured in map points at
 * its own latitude.
 */
#include "MapCircle.h"

#include "MapProjection.h"

#include <cmath>

MapOverlay::Style MapCircle::defaultStyle()
{
    return {QColor::fromRgbF(249 / 255.0f, 249 / 255.0f, 103 / 255.0f, 0.4f),
            QColor::fromRgbF(254 / 255.0f, 134 / 255.0f, 24 / 255.0f, 0.5f), 6.0};
}

// Negative or non-finite radii become 0, which gives a bounding rectangle of zero size at the
// centre.
MapCircle::MapCircle(const QGeoCoordinate &center, double radiusMeters)
    : MapOverlay(defaultStyle())
    , m_center(center)
    , m_radius(std::isfinite(radiusMeters) ? std::max(0.0, radiusMeters) : 0.0)
{
}

std::shared_ptr<MapCircle> MapCircle::circleWithCenterCoordinate(const QGeoCoordinate &center, double radiusMeters)
{
    return std::make_shared<MapCircle>(center, radiusMeters);
}

double MapCircle::mapRadius() const
{
    // Metres become map points through the projection's scale at the centre's latitude.
    return m_radius * MapProjection::mapPointsPerMeterAtLatitude(m_center.latitude());
}

QRectF MapCircle::boundingMapRect() const
{
    const auto centre = MapProjection::fromCoordinate(m_center.latitude(), m_center.longitude());
    const double r = mapRadius();
    return {centre.x - r, centre.y - r, 2 * r, 2 * r};
}
