#pragma once

#include "MapOverlay.h"

#include <QGeoCoordinate>

#include <memory>

// A circle of a radius in metres around a coordinate (a geofence).
class MapCircle : public MapOverlay
{
public:
    // Fill (249, 249, 103) at 0.4, stroke (254, 134, 24) at 0.5, 6 pixels wide.
    static Style defaultStyle();

    MapCircle(const QGeoCoordinate &center, double radiusMeters);
    static std::shared_ptr<MapCircle> circleWithCenterCoordinate(const QGeoCoordinate &center, double radiusMeters);

    Kind kind() const override { return Kind::Circle; }
    QRectF boundingMapRect() const override;

    QGeoCoordinate coordinate() const { return m_center; }
    double radius() const { return m_radius; }
    // The radius in map points at the circle's latitude.
    double mapRadius() const;

private:
    QGeoCoordinate m_center;
    double m_radius;
};
