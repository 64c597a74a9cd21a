#pragma once

#include "MapProjection.h"
#include "PolylineBuild.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <vector>

class QPainter;
class QPen;

// Draws a line of many map points fast. PolylineBuild makes its screen runs: culled to the view and a
// guard band, thinned to about a pixel, and with the stretches the line has already drawn through left
// out. So a million-point track costs about as many segments as the pixels it crosses, and far fewer
// where it runs straight or over itself. paint() builds for the view and a margin around it and keeps
// what it built: a frame of the same line at the same scale whose view still lies inside that area (a
// still map, a pan) only draws it again, moved; a line that grew there (a new fix) adds its new points
// to the build instead of building it anew.
class PolylineRenderer
{
public:
    using MapPoint = MapProjection::MapPoint;
    using Projection = PolylineBuild::Projection;
    using Line = PolylineBuild::Line;

    static constexpr double kDefaultSpacing = 1.0;     // pixels
    static constexpr double kGuard = PolylineBuild::kGuard;
    static constexpr int kDotPhases = 4;               // sub-pixel positions of the round dots
    // Pixels built beyond the view on every side, so that a pan of up to this much needs no new build.
    static constexpr double kBuildMargin = 256.0;

    // Builds the screen runs; clip in device pixels, already widened by half the line width.
    void build(const Line &line, Projection projection, const QRectF &clip, double spacing = kDefaultSpacing);
    // The runs built, moved by shift pixels.
    void draw(QPainter &painter, const QPen &pen, QPointF shift = {}) const;
    // build (unless the kept build still covers the view, or can take what the line gained) + draw, with
    // the clip widened for the pen.
    void paint(QPainter &painter, const Line &line, Projection projection, const QRectF &deviceClip, const QPen &pen);
    // How many builds paint() has made, and how often it added new points to the kept one instead; tests
    // and benchmarks see the reuse with them.
    quint64 buildCount() const { return m_builds; }
    quint64 growthCount() const { return m_growths; }

    // The points kept and where each run starts in them.
    const std::vector<QPointF> &screenPoints() const { return m_build.points(); }
    const std::vector<std::size_t> &runStarts() const { return m_build.runStarts(); }
    std::size_t segmentCount() const { return screenPoints().size() - runStarts().size(); }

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
    // Whether the kept build can take what line gained since: the same lineage, grown from where it was.
    bool canGrow(const Line &line) const;

    PolylineBuild m_build;
    // What the kept build was made from: paint() reuses it for the same line and scale while the view,
    // moved back by the change of offset, stays inside the area built.
    struct Built
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        quint64 revision = 0;
        quint64 lineage = 0;
        double scale = 0.0;
        QPointF offset;
        QRectF area;
        bool valid = false;
    };
    Built m_built;
    quint64 m_builds = 0;
    quint64 m_growths = 0;
    mutable Dots m_dots;
};
