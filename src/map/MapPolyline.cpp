#include "MapPolyline.h"

#include "PolylineSimplifier.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kSmallestLevel = 1000;
constexpr double kLevelStep = 2.0;
constexpr double kWorthKeeping = 0.7;   // a copy is kept when it has at most this share of the points

} // namespace

MapOverlay::Style MapPolyline::defaultStyle()
{
    return {Qt::transparent, QColor::fromRgbF(1.0f, 0.14f, 0.0f, 1.0f), 10.0};
}

MapPolyline::MapPolyline(std::vector<MapPoint> points)
    : MapOverlay(defaultStyle())
    , m_points(std::move(points))
{
    std::erase_if(m_points, [](const MapPoint &p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    m_chunkBounds = boundsOfChunks(m_points);
    for (const QRectF &chunk : m_chunkBounds)
        m_bounds = m_bounds.isNull() ? chunk : m_bounds.united(chunk);
}

std::shared_ptr<MapPolyline> MapPolyline::polylineWithPoints(const MapPoint *points, std::size_t count)
{
    return std::make_shared<MapPolyline>(points ? std::vector<MapPoint>(points, points + count) : std::vector<MapPoint>());
}

std::shared_ptr<MapPolyline> MapPolyline::polylineWithCoordinates(const QList<QGeoCoordinate> &coordinates)
{
    std::vector<MapPoint> points;
    points.reserve(coordinates.size());
    for (const QGeoCoordinate &c : coordinates)
        points.push_back(MapProjection::fromCoordinate(c.latitude(), c.longitude()));
    return std::make_shared<MapPolyline>(std::move(points));
}

std::vector<QRectF> MapPolyline::boundsOfChunks(const std::vector<MapPoint> &points)
{
    std::vector<QRectF> bounds;
    bounds.reserve(points.size() / kChunkSize + 1);
    for (std::size_t from = 0; from < points.size(); from += kChunkSize) {
        const std::size_t to = std::min(points.size(), from + kChunkSize);
        double left = points[from].x, right = left, top = points[from].y, bottom = top;
        for (std::size_t i = from + 1; i < to; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        bounds.emplace_back(QPointF(left, top), QPointF(right, bottom));
    }
    return bounds;
}

MapPolyline::Detail MapPolyline::detailForScale(double scale) const
{
    Detail detail{m_points.data(), m_points.size(), m_chunkBounds.data()};
    if (m_points.size() < kCoarseCopiesFrom || !(scale > 0.0))
        return detail;
    if (!m_levelsBuilt)
        buildLevels();
    // Each copy is made from the one before: its distances from the line add up to at most twice its own
    // tolerance.
    const double allowed = kCoarseTolerancePixels / scale;
    for (const Level &level : m_levels) {
        if (level.tolerance * (kLevelStep / (kLevelStep - 1.0)) > allowed)
            break;
        detail = {level.points.data(), level.points.size(), level.chunkBounds.data()};
    }
    return detail;
}

void MapPolyline::buildLevels() const
{
    m_levelsBuilt = true;
    if (m_points.size() < 2)
        return;
    // Below the line's own step nothing merges: start at half of it.
    double length = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
    double tolerance = std::max(1e-3, length / double(m_points.size() - 1) / 2.0);
    std::vector<MapPoint> previous = m_points;
    std::size_t keptSize = m_points.size();
    const auto x = [](const MapPoint &p) { return p.x; };
    const auto y = [](const MapPoint &p) { return p.y; };
    while (previous.size() > kSmallestLevel && tolerance < MapProjection::worldSize) {
        std::vector<MapPoint> coarser;
        PolylineSimplifier::simplify(previous.data(), previous.size(), tolerance, coarser, x, y);
        if (coarser.size() <= keptSize * kWorthKeeping) {
            keptSize = coarser.size();
            m_levels.push_back({tolerance, coarser, boundsOfChunks(coarser)});
        }
        previous = std::move(coarser);
        tolerance *= kLevelStep;
    }
}
