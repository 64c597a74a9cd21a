/*
 * Converts between map points and viewport pixels for a camera given by its centre, zoom and
 * viewport size. The scale in pixels per map unit follows from the zoom alone, and toView, toMap,
 * transform and visibleMapRect all apply it around the viewport's middle. region and fitted
 * convert to and from coordinate regions, and panBy and zoomBy move the camera in pixels.
 */
#include "MapCamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kWorld = MapProjection::worldSize;

} // namespace

MapCamera::MapCamera(MapPoint center, double zoom, QSizeF viewport)
    : m_viewport(viewport)
{
    setCenter(center);
    setZoom(zoom);
}

void MapCamera::setCenter(MapPoint center)
{
    // Non-finite centres are ignored, and others are clamped into the world square, which can cut
    // a pan short at the edge.
    if (!std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    m_center = {std::clamp(center.x, 0.0, kWorld), std::clamp(center.y, 0.0, kWorld)};
}

void MapCamera::setZoom(double zoom)
{
    if (std::isfinite(zoom))
        m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

double MapCamera::scale() const
{
    return scaleForZoom(m_zoom);
}

double MapCamera::scaleForZoom(double zoom)
{
    // At zoom 0 the world spans one 256-pixel tile, and each zoom level doubles that.
    return std::exp2(zoom) * kTileSize / kWorld;
}

double MapCamera::zoomForScale(double scale)
{
    return std::log2(scale * kWorld / kTileSize);
}

QPointF MapCamera::toView(MapPoint point) const
{
    const double s = scale();
    return {(point.x - m_center.x) * s + m_viewport.width() / 2.0, (point.y - m_center.y) * s + m_viewport.height() / 2.0};
}

MapCamera::MapPoint MapCamera::toMap(QPointF viewPoint) const
{
    const double s = scale();
    return {m_center.x + (viewPoint.x() - m_viewport.width() / 2.0) / s,
            m_center.y + (viewPoint.y() - m_viewport.height() / 2.0) / s};
}

QTransform MapCamera::transform() const
{
    const double s = scale();
    // This is the same mapping as toView: x' = s*x + (width/2 - centerX*s).
    return QTransform(s, 0, 0, s, m_viewport.width() / 2.0 - m_center.x * s, m_viewport.height() / 2.0 - m_center.y * s);
}

QRectF MapCamera::visibleMapRect() const
{
    const double s = scale();
    const double width = m_viewport.width() / s;
    const double height = m_viewport.height() / s;
    return {m_center.x - width / 2.0, m_center.y - height / 2.0, width, height};
}

CoordinateRegion MapCamera::region() const
{
    const QRectF rect = visibleMapRect();
    const auto [centerLatitude, centerLongitude] = MapProjection::toCoordinate(m_center);
    // Latitude is read at the top and bottom edges because it is not linear in map y. Longitude is
    // linear, so its span is the width's share of 360 degrees.
    const double top = MapProjection::toCoordinate({rect.left(), rect.top()}).first;
    const double bottom = MapProjection::toCoordinate({rect.left(), rect.bottom()}).first;
    return CoordinateRegion::make(QGeoCoordinate(centerLatitude, centerLongitude), top - bottom,
                                  rect.width() / kWorld * 360.0);
}

MapCamera MapCamera::fitted(const CoordinateRegion &region) const
{
    MapCamera camera = *this;
    const double latitude = region.center.latitude();
    const double longitude = region.center.longitude();
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return camera;
    camera.setCenter(MapProjection::fromCoordinate(latitude, longitude));
    const double halfLatitude = std::abs(region.span.latitudeDelta) / 2.0;
    const double north = MapProjection::fromCoordinate(latitude + halfLatitude, longitude).y;
    const double south = MapProjection::fromCoordinate(latitude - halfLatitude, longitude).y;
    const double height = south - north;
    const double width = std::abs(region.span.longitudeDelta) / 360.0 * kWorld;
    double s = 0.0;
    // Map y grows southward, so south - north is positive. The smaller scale makes both sides fit:
    // a 320x480 viewport and a region 1000 units square give min(0.32, 0.48) = 0.32, so the width
    // fills the viewport. When both spans are zero the zoom stays as it was.
    if (height > 0 && width > 0)
        s = std::min(m_viewport.width() / width, m_viewport.height() / height);
    else if (height > 0)
        s = m_viewport.height() / height;
    else if (width > 0)
        s = m_viewport.width() / width;
    if (s > 0)
        camera.setZoom(zoomForScale(s));
    return camera;
}

void MapCamera::panBy(QPointF pixels)
{
    const double s = scale();
    // Dividing by the scale turns pixels into map units, and subtracting moves the centre against
    // the drag.
    setCenter({m_center.x - pixels.x() / s, m_center.y - pixels.y() / s});
}

void MapCamera::zoomBy(double delta, QPointF anchor)
{
    // The map point under the anchor is found before zooming and panned back under the anchor
    // afterwards. Clamping of zoom and centre can leave it slightly off.
    const MapPoint fixed = toMap(anchor);
    setZoom(m_zoom + delta);
    const QPointF moved = toView(fixed);
    panBy(anchor - moved);
}
