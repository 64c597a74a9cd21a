#pragma once

#include "MapProjection.h"
#include "PolylineSimplifier.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <utility>
#include <vector>

// The screen runs of a line, made point by point in three stages that each stream into the next:
//  1. culling: segments wholly outside the clip are dropped (the line breaks there), segments reaching
//     far outside are cut at a guard band (the rasteriser's fixed point would overflow), and points
//     closer than the spacing to the last one kept are merged;
//  2. thinning: points within the tolerance of a straight line through their neighbours go;
//  3. trimming: the stretches of a segment whose pixels the line has already drawn through are left
//     out (a track that runs a road many times costs that road once).
// Because every stage streams, a build can take the points a line gains later and come out as a build
// of the whole line would: finish() adds what is still open (the points that may yet change and the
// end of the last run), and rewind() takes exactly that back before the build goes on.
class PolylineBuild
{
public:
    using MapPoint = MapProjection::MapPoint;

    // Map point p is drawn at (p.x * scale + offset.x, p.y * scale + offset.y).
    struct Projection
    {
        double scale = 1.0;
        QPointF offset;
    };

    // The line: its points and, optionally, the bounds (map points) of each run of chunkSize of them,
    // which let whole runs beside the view go unlooked at.
    struct Line
    {
        const MapPoint *points = nullptr;
        std::size_t count = 0;
        const QRectF *chunkBounds = nullptr;
        std::size_t chunkSize = 0;
        quint64 revision = 0;   // changes whenever the points do, so a kept build is not reused for them
        // Not 0: every later line of this lineage starts with the same first `settled` points, and a build
        // of it may go on from one of an earlier one.
        quint64 lineage = 0;
        std::size_t settled = 0;
    };

    static constexpr double kTolerance = 0.5;   // pixels a dropped point may lie off the line
    static constexpr double kGuard = 2048.0;    // pixels beyond the clip where segments are cut
    static constexpr int kRedrawnGap = 4;       // pixels drawn before that do not break a new stretch

    // The points of line that never change while its lineage stays (all of them without a lineage).
    static std::size_t settledCount(const Line &line);

    // A new build for the clip (device pixels), merging points closer than spacing pixels.
    void begin(Projection projection, const QRectF &clip, double spacing);
    // Takes points [taken(), to) of line for good.
    void feed(const Line &line, std::size_t to);
    // Adds the rest of line and ends it; rewind() takes that back.
    void finish(const Line &line);
    void rewind();

    // How many points of the line the build holds for good.
    std::size_t taken() const { return m_finished ? m_saved.cull.next : m_cull.next; }
    // Whether the build can go on: no other build has marked the shared grid of drawn pixels since.
    bool canContinue() const;

    const std::vector<QPointF> &points() const { return m_points; }
    const std::vector<std::size_t> &runStarts() const { return m_runStarts; }

private:
    static double pointX(const QPointF &p) { return p.x(); }
    static double pointY(const QPointF &p) { return p.y(); }
    using Stream = PolylineSimplifier::Stream<QPointF, double (*)(const QPointF &), double (*)(const QPointF &)>;

    struct Box
    {
        double left, top, right, bottom;

        // Which sides of the box a point lies beyond, without branches: this runs for every point.
        int code(double x, double y) const
        {
            return int(x < left) | int(x > right) << 1 | int(y < top) << 2 | int(y > bottom) << 3;
        }
    };

    // Stage 1: the last point read and the run being made.
    struct Cull
    {
        std::size_t next = 0;   // the next point to read
        double px = 0.0, py = 0.0;
        int pc = 0;
        bool pInGuard = false;
        bool inRun = false;
        QPointF last;           // last point kept in the run
        bool hasPending = false;
        QPointF pending;        // last point merged away, kept when the run ends
    };
    // Stage 2: the run being thinned; its last point waits until it is kept for good.
    struct Thin
    {
        Stream stream{kTolerance, &pointX, &pointY};
        bool started = false;   // the run's first point has gone on to stage 3
        bool holding = false;
        QPointF held;
    };
    // Stage 3: the end of the last segment and whether an output run is open.
    struct Trim
    {
        QPointF previous;
        bool inRun = false;
    };
    struct Saved
    {
        Cull cull;
        Thin thin;
        Trim trim;
        std::size_t points = 0;
        std::size_t runs = 0;
    };

    void cullPoint(double x, double y);
    void cullStartRun(QPointF p);
    void cullKeep(QPointF p);
    void cullEndRun();
    void thinStart(QPointF p);
    void thinAdd(QPointF p);
    void thinEnd();
    void thinPass(QPointF p);
    void trimSegment(QPointF a, QPointF b);
    void trimAdd(QPointF from, QPointF to, bool continues);
    void trimEndRun();

    Box m_view{};
    Box m_guard{};
    double m_scale = 1.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    double m_spacing2 = 1.0;
    int m_gridLeft = 0;
    int m_gridTop = 0;
    int m_gridWidth = 1;
    int m_gridHeight = 1;
    quint16 m_mark = 0;
    quint64 m_pass = 0;

    Cull m_cull;
    Thin m_thin;
    Trim m_trim;
    std::vector<QPointF> m_thinOut;   // the thinning's output, at most its last point and a new one
    std::vector<char> m_fresh;
    std::vector<QPointF> m_points;
    std::vector<std::size_t> m_runStarts;

    bool m_finished = false;
    bool m_logging = false;
    Saved m_saved;
    std::vector<std::pair<std::size_t, quint16>> m_undo;   // grid cells finish() marked, with their old marks
};
