#pragma once

#include "MapOverlay.h"
#include "MapProjection.h"
#include "PolylineSimplifier.h"

#include <QGeoCoordinate>
#include <QList>

#include <memory>
#include <optional>
#include <vector>

// A line through map points. It keeps its own copy of the points, so the track it was made from can
// grow without changing it; a line that follows a growing track is appended to, at a cost per new point
// (its bounds, its last run of points and the tails of its coarse copies), never rebuilt. A long line also
// keeps coarser copies of itself for small scales, made on first use.
class MapPolyline : public MapOverlay
{
public:
    using MapPoint = MapProjection::MapPoint;

    // The points to draw at some scale, with the bounds of each run of kChunkSize of them. While the
    // lineage stays, later details start with the same first `settled` points: the line only grows.
    struct Detail
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        const QRectF *chunkBounds = nullptr;
        quint64 lineage = 0;
        std::size_t settled = 0;
    };

    static constexpr std::size_t kChunkSize = 256;
    // Shorter lines are always drawn from their own points.
    static constexpr std::size_t kCoarseCopiesFrom = 20000;
    // How far (pixels) a coarse copy may stray from the line at the scale it is drawn at.
    static constexpr double kCoarseTolerancePixels = 0.5;

    // Stroke (1.0, 0.14, 0) opaque, 10 pixels wide.
    static Style defaultStyle();

    explicit MapPolyline(std::vector<MapPoint> points);
    static std::shared_ptr<MapPolyline> polylineWithPoints(const MapPoint *points, std::size_t count);
    static std::shared_ptr<MapPolyline> polylineWithCoordinates(const QList<QGeoCoordinate> &coordinates);

    Kind kind() const override { return Kind::Polyline; }
    QRectF boundingMapRect() const override { return m_bounds; }

    const MapPoint *points() const { return m_points.data(); }
    std::size_t pointCount() const { return m_points.size(); }

    // Adds points at the end (points that are not finite are left out); the map rectangle that changed:
    // from the former last point through the new ones; none when nothing was added.
    std::optional<QRectF> append(const MapPoint *points, std::size_t count);

    // The points to draw at a scale (pixels per map unit).
    Detail detailForScale(double scale) const;
    // How many coarse copies the line keeps now (none before the first small-scale detail).
    std::size_t coarseCopyCount() const { return m_levels.size(); }
    // Changes whenever the points or their copies do.
    quint64 revision() const { return m_revision; }

private:
    static double pointX(const MapPoint &p) { return p.x; }
    static double pointY(const MapPoint &p) { return p.y; }
    using Stream = PolylineSimplifier::Stream<MapPoint, double (*)(const MapPoint &), double (*)(const MapPoint &)>;

    struct Level
    {
        double tolerance = 0.0;   // map units
        quint64 lineage = 0;
        std::vector<MapPoint> points;
        std::vector<QRectF> chunkBounds;
        Stream stream{0.0, &pointX, &pointY};   // extends the copy with the line's new points
    };

    static std::vector<QRectF> boundsOfChunks(const std::vector<MapPoint> &points);
    // Widens the bounds of the run that holds points[from..] (and opens new runs) for points added there.
    static void extendChunks(const std::vector<MapPoint> &points, std::size_t from, std::vector<QRectF> &bounds);
    static Level makeLevel(double tolerance, std::vector<MapPoint> points);
    void buildLevels() const;
    // Adds coarser copies once the coarsest one has grown well past its size at the last try.
    void addCoarserLevels() const;
    // Copies of previous at tolerance, doubled each time, while they are worth keeping.
    void addCoarserLevels(std::vector<MapPoint> previous, double tolerance) const;

    quint64 m_lineage;   // of the line's own points, which are only ever appended to
    std::vector<MapPoint> m_points;
    std::vector<QRectF> m_chunkBounds;
    QRectF m_bounds;
    mutable std::vector<Level> m_levels;   // coarser and coarser
    mutable bool m_levelsBuilt = false;
    mutable std::size_t m_nextCoarserAt = 0;
    mutable quint64 m_revision = 0;   // coarsest copy size at which coarser ones are tried again
};
