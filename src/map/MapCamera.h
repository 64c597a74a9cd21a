#pragma once

#include "MapProjection.h"
#include "MapRegion.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

// Where a map looks: the map point at the middle of the viewport and a zoom level (the world is
// 256 * 2^zoom pixels wide). Pure geometry, so the view, the tiles and the benchmarks agree on it.
class MapCamera
{
public:
    using MapPoint = MapProjection::MapPoint;

    static constexpr double kTileSize = 256.0;
    // Beyond zoom 20 a world of 2^28 units would no longer fit the view's integer geometry.
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 20.0;

    MapCamera() = default;
    MapCamera(MapPoint center, double zoom, QSizeF viewport);

    MapPoint center() const { return m_center; }
    // Kept inside the world.
    void setCenter(MapPoint center);
    double zoom() const { return m_zoom; }
    // Clamped to [kMinZoom, kMaxZoom].
    void setZoom(double zoom);
    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(QSizeF size) { m_viewport = size; }

    // Pixels per map unit.
    double scale() const;
    static double scaleForZoom(double zoom);
    static double zoomForScale(double scale);

    // Viewport pixels <-> map points.
    QPointF toView(MapPoint point) const;
    MapPoint toMap(QPointF viewPoint) const;
    // Map points to viewport pixels as a transform (scene to view of the map's graphics view).
    QTransform transform() const;

    // The map rectangle the viewport shows, in map points.
    QRectF visibleMapRect() const;

    CoordinateRegion region() const;
    // The camera that shows the whole region as large as the viewport allows: the region's longer side
    // (relative to the viewport's proportions) fills the viewport, the other shows more than asked.
    MapCamera fitted(const CoordinateRegion &region) const;

    // Moves the map content by a number of pixels (a drag to the right moves it to the right).
    void panBy(QPointF pixels);
    // Zooms by delta levels, keeping the map point under anchor (viewport pixels) in place.
    void zoomBy(double delta, QPointF anchor);

private:
    MapPoint m_center{MapProjection::worldSize / 2.0, MapProjection::worldSize / 2.0};
    double m_zoom = 3.0;
    QSizeF m_viewport{320.0, 480.0};
};
