#pragma once

#include "MapOverlay.h"
#include "MapProjection.h"

#include <QGeoCoordinate>
#include <QList>

#include <memory>
#include <vector>

// A line through map points. It keeps its own copy of the points, so the track it was made from can
// grow without changing it. A long line also keeps coarser copies of itself for small scales, made on
// first use.
class MapPolyline : public MapOverlay
{
public:
    using MapPoint = MapProjection::MapPoint;

    // The points to draw at some scale, with the bounds of each run of kChunkSize of them.
    struct Detail
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        const QRectF *chunkBounds = nullptr;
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

    // The points to draw at a scale (pixels per map unit).
    Detail detailForScale(double scale) const;

private:
    struct Level
    {
        double tolerance = 0.0;   // map units
        std::vector<MapPoint> points;
        std::vector<QRectF> chunkBounds;
    };

    static std::vector<QRectF> boundsOfChunks(const std::vector<MapPoint> &points);
    void buildLevels() const;

    std::vector<MapPoint> m_points;
    std::vector<QRectF> m_chunkBounds;
    QRectF m_bounds;
    mutable std::vector<Level> m_levels;   // coarser and coarser
    mutable bool m_levelsBuilt = false;
};
