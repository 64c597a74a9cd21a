#pragma once

#include "MapProjection.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <vector>

class QPainter;
class QPen;

// Draws a line of many map points fast, in three passes over screen space:
//  1. culling: segments wholly outside the clip are dropped (the line breaks there), segments reaching
//     far outside are cut at a guard band (the rasteriser's fixed point would overflow), and points
//     closer than the spacing to the last one kept are merged;
//  2. simplification: points within the tolerance of a straight line through their neighbours go;
//  3. de-duplication: the stretches of a segment whose pixels the line has already drawn through are
//     not drawn again (a track that runs a road many times costs that road once).
// So a million-point track costs about as many segments as the pixels it crosses, and far fewer
// where it runs straight or over itself. paint() builds for the view and a margin around it and keeps
// what it built: a frame of the same line at the same scale whose view still lies inside that area
// (a still map, a pan) only draws it again, moved.
class PolylineRenderer
{
public:
    using MapPoint = MapProjection::MapPoint;

    // Map point p is drawn at (p.x * scale + offset.x, p.y * scale + offset.y).
    struct Projection
    {
        double scale = 1.0;
        QPointF offset;
    };

    static constexpr double kDefaultSpacing = 1.0;     // pixels
    static constexpr double kTolerance = 0.5;          // pixels a dropped point may lie off the line
    static constexpr double kGuard = 2048.0;           // pixels beyond the clip where segments are cut
    static constexpr int kDotPhases = 4;               // sub-pixel positions of the round dots
    static constexpr int kRedrawnGap = 4;              // pixels drawn before that do not break a new stretch

    // The line: its points and, optionally, the bounds (map points) of each run of chunkSize of them,
    // which let whole runs beside the view go unlooked at.
    struct Line
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        const QRectF *chunkBounds = nullptr;
        std::size_t chunkSize = 0;
        quint64 revision = 0;   // changes whenever the points do, so a kept build is not reused for them
    };

    // Pixels built beyond the view on every side, so that a pan of up to this much needs no new build.
    static constexpr double kBuildMargin = 256.0;

    // Builds the screen runs; clip in device pixels, already widened by half the line width.
    void build(const Line &line, Projection projection, const QRectF &clip, double spacing = kDefaultSpacing);
    // The runs built, moved by shift pixels.
    void draw(QPainter &painter, const QPen &pen, QPointF shift = {}) const;
    // build (unless the kept build still covers the view) + draw, with the clip widened for the pen.
    void paint(QPainter &painter, const Line &line, Projection projection, const QRectF &deviceClip, const QPen &pen);
    // How many builds paint() has made; tests and benchmarks see the reuse with it.
    quint64 buildCount() const { return m_builds; }

    // The points kept and where each run starts in them.
    const std::vector<QPointF> &screenPoints() const { return m_points; }
    const std::vector<std::size_t> &runStarts() const { return m_runStarts; }
    std::size_t segmentCount() const { return m_points.size() - m_runStarts.size(); }

private:
    struct Dots
    {
        QColor colour;
        double width = 0.0;
        bool antialiased = true;
        int side = 0;
        std::vector<QImage> phases;
    };

    const Dots &dotsFor(const QColor &colour, double width, bool antialiased) const;
    void cull(const Line &line, Projection projection, const QRectF &clip, double spacing);
    void simplify();
    void removeRedrawn(const QRectF &clip);

    std::vector<QPointF> m_points;
    std::vector<std::size_t> m_runStarts;
    std::vector<QPointF> m_scratchPoints;
    std::vector<std::size_t> m_scratchRuns;
    // What the kept build was made from: paint() reuses it for the same line and scale while the view,
    // moved back by the change of offset, stays inside the area built.
    struct Built
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        quint64 revision = 0;
        double scale = 0.0;
        QPointF offset;
        QRectF area;
        bool valid = false;
    };
    Built m_built;
    quint64 m_builds = 0;
    mutable Dots m_dots;
};
