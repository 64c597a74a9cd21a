#include "MapPolyline.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr std::size_t kSmallestLevel = 1000;
constexpr double kLevelStep = 2.0;
constexpr double kWorthKeeping = 0.7;   // a copy is kept when it has at most this share of the points
// Coarser copies are tried again once the coarsest one has grown this many times since the last try.
constexpr std::size_t kRetryGrowth = 2;

using MapPoint = MapProjection::MapPoint;

bool isFinite(const MapPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Widens rect to hold other; a first rect is taken as it is. Min and max rather than united(): a
// rectangle of one point is null to united() and would be lost.
void include(QRectF &rect, const QRectF &other, bool first)
{
    if (first) {
        rect = other;
        return;
    }
    rect = QRectF(QPointF(std::min(rect.left(), other.left()), std::min(rect.top(), other.top())),
                  QPointF(std::max(rect.right(), other.right()), std::max(rect.bottom(), other.bottom())));
}

QRectF pointRect(const MapPoint &p)
{
    return QRectF(QPointF(p.x, p.y), QPointF(p.x, p.y));
}

// Lineages are unique in the process, so a renderer never takes one line's points for another's.
quint64 newLineage()
{
    static std::atomic<quint64> next{1};
    return next++;
}

} // namespace

MapOverlay::Style MapPolyline::defaultStyle()
{
    return {Qt::transparent, QColor::fromRgbF(1.0f, 0.14f, 0.0f, 1.0f), 10.0};
}

MapPolyline::MapPolyline(std::vector<MapPoint> points)
    : MapOverlay(defaultStyle())
    , m_lineage(newLineage())
    , m_points(std::move(points))
{
    std::erase_if(m_points, [](const MapPoint &p) { return !isFinite(p); });
    m_chunkBounds = boundsOfChunks(m_points);
    for (const QRectF &chunk : m_chunkBounds)
        include(m_bounds, chunk, &chunk == &m_chunkBounds.front());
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
    extendChunks(points, 0, bounds);
    return bounds;
}

void MapPolyline::extendChunks(const std::vector<MapPoint> &points, std::size_t from, std::vector<QRectF> &bounds)
{
    while (from < points.size()) {
        const std::size_t chunk = from / kChunkSize;
        const std::size_t to = std::min(points.size(), (chunk + 1) * kChunkSize);
        const bool fresh = chunk >= bounds.size();
        double left = fresh ? points[from].x : bounds[chunk].left();
        double right = fresh ? left : bounds[chunk].right();
        double top = fresh ? points[from].y : bounds[chunk].top();
        double bottom = fresh ? top : bounds[chunk].bottom();
        for (std::size_t i = from; i < to; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        const QRectF rect(QPointF(left, top), QPointF(right, bottom));
        if (fresh)
            bounds.push_back(rect);
        else
            bounds[chunk] = rect;
        from = to;
    }
}

std::optional<QRectF> MapPolyline::append(const MapPoint *points, std::size_t count)
{
    const std::size_t before = m_points.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (isFinite(points[i]))
            m_points.push_back(points[i]);
    }
    if (m_points.size() == before)
        return std::nullopt;
    ++m_revision;
    extendChunks(m_points, before, m_chunkBounds);
    QRectF changed = pointRect(m_points[before > 0 ? before - 1 : 0]);
    for (std::size_t i = before; i < m_points.size(); ++i)
        include(changed, pointRect(m_points[i]), false);
    include(m_bounds, changed, before == 0);

    if (!m_levelsBuilt)
        return changed;
    // A coarse copy (even one whose points were drawn in an earlier frame) only grows at its tail.
    for (Level &level : m_levels) {
        const std::size_t kept = level.points.size();
        for (std::size_t i = before; i < m_points.size(); ++i)
            level.stream.feed(m_points[i], level.points);
        extendChunks(level.points, kept > 0 ? kept - 1 : 0, level.chunkBounds);
    }
    if (m_levels.empty() && m_points.size() >= m_nextCoarserAt)
        m_levelsBuilt = false;   // made again from all points on the next small-scale detail
    else
        addCoarserLevels();
    return changed;
}

MapPolyline::Detail MapPolyline::detailForScale(double scale) const
{
    Detail detail{m_points.data(), m_points.size(), m_chunkBounds.data(), m_lineage, m_points.size()};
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
        // A copy's last point is the provisional tail of its stream: the next point may replace it.
        detail = {level.points.data(), level.points.size(), level.chunkBounds.data(), level.lineage, level.points.size() - 1};
    }
    return detail;
}

MapPolyline::Level MapPolyline::makeLevel(double tolerance, std::vector<MapPoint> points)
{
    Level level{tolerance, newLineage(), std::move(points), {}, Stream(tolerance, &pointX, &pointY)};
    level.chunkBounds = boundsOfChunks(level.points);
    // New points continue the copy from its last point (the line's last point when it was made).
    level.stream.restartAt(level.points.back());
    return level;
}

void MapPolyline::buildLevels() const
{
    m_levelsBuilt = true;
    ++m_revision;
    m_levels.clear();
    m_nextCoarserAt = m_points.size() * kRetryGrowth;
    if (m_points.size() < 2)
        return;
    // Below the line's own step nothing merges: start at half of it.
    double length = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        length += std::hypot(m_points[i].x - m_points[i - 1].x, m_points[i].y - m_points[i - 1].y);
    const double tolerance = std::max(1e-3, length / double(m_points.size() - 1) / 2.0);
    addCoarserLevels(m_points, tolerance);
}

void MapPolyline::addCoarserLevels() const
{
    if (m_levels.empty() || m_levels.back().points.size() < m_nextCoarserAt)
        return;
    const Level &coarsest = m_levels.back();
    addCoarserLevels(coarsest.points, coarsest.tolerance * kLevelStep);
}

void MapPolyline::addCoarserLevels(std::vector<MapPoint> previous, double tolerance) const
{
    std::size_t keptSize = previous.size();
    while (previous.size() > kSmallestLevel && tolerance < MapProjection::worldSize) {
        std::vector<MapPoint> coarser;
        PolylineSimplifier::simplify(previous.data(), previous.size(), tolerance, coarser, &pointX, &pointY);
        if (double(coarser.size()) <= double(keptSize) * kWorthKeeping) {
            keptSize = coarser.size();
            m_levels.push_back(makeLevel(tolerance, coarser));
            ++m_revision;
        }
        previous = std::move(coarser);
        tolerance *= kLevelStep;
    }
    if (!m_levels.empty())
        m_nextCoarserAt = std::max(m_levels.back().points.size(), kSmallestLevel) * kRetryGrowth;
}
