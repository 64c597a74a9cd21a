#include "PolylineRenderer.h"

#include "PolylineSimplifier.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

struct Box
{
    double left, top, right, bottom;

    // Which sides of the box a point lies beyond, without branches: this runs for every point.
    int code(double x, double y) const
    {
        return int(x < left) | int(x > right) << 1 | int(y < top) << 2 | int(y > bottom) << 3;
    }
};

// Liang-Barsky: the part of a->b inside the box, if any.
std::optional<std::pair<QPointF, QPointF>> clipped(QPointF a, QPointF b, const Box &box)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left, box.right - a.x(), a.y() - box.top, box.bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return std::nullopt;
    }
    return std::pair{QPointF(a.x() + t0 * dx, a.y() + t0 * dy), QPointF(a.x() + t1 * dx, a.y() + t1 * dy)};
}

// Per pixel of the clip, the pass in which a segment last went through it, so no pass clears it. One
// grid for every line of the thread: a new line (each route answer) then costs no fresh pixel buffer,
// which was most of its first frame; each pass takes a new mark, so other lines' marks never count.
struct RedrawGrid
{
    std::vector<quint16> cells;
    quint16 mark = 0;
};

RedrawGrid &redrawGrid()
{
    thread_local RedrawGrid grid;
    return grid;
}

} // namespace

void PolylineRenderer::build(const Line &line, Projection projection, const QRectF &clip, double spacing)
{
    cull(line, projection, clip, spacing);
    simplify();
    removeRedrawn(clip);
}

void PolylineRenderer::cull(const Line &line, Projection projection, const QRectF &clip, double spacing)
{
    const MapPoint *points = line.points;
    const std::size_t count = line.count;
    m_points.clear();
    m_runStarts.clear();
    if (!points || count < 2)
        return;

    const Box view{clip.left(), clip.top(), clip.right(), clip.bottom()};
    const Box guard{clip.left() - kGuard, clip.top() - kGuard, clip.right() + kGuard, clip.bottom() + kGuard};
    const double s = projection.scale;
    const double ox = projection.offset.x();
    const double oy = projection.offset.y();
    const double spacing2 = spacing * spacing;

    bool inRun = false;
    QPointF last;            // last point kept in the run
    bool hasPending = false;
    QPointF pending;         // last point merged away, kept when the run ends

    auto startRun = [&](QPointF p) {
        m_runStarts.push_back(m_points.size());
        m_points.push_back(p);
        last = p;
        inRun = true;
        hasPending = false;
    };
    auto endRun = [&] {
        if (!inRun)
            return;
        if (hasPending)
            m_points.push_back(pending);
        if (m_points.size() - m_runStarts.back() < 2) {
            m_points.resize(m_runStarts.back());
            m_runStarts.pop_back();
        }
        inRun = false;
        hasPending = false;
    };
    auto keep = [&](QPointF p) {
        m_points.push_back(p);
        last = p;
        hasPending = false;
    };

    double px = points[0].x * s + ox;
    double py = points[0].y * s + oy;
    int pc = view.code(px, py);
    bool pInGuard = guard.code(px, py) == 0;
    const auto step = [&](std::size_t i) {
        const double x = points[i].x * s + ox;
        const double y = points[i].y * s + oy;
        const int c = view.code(x, y);
        const bool inGuard = guard.code(x, y) == 0;
        if (c & pc) {
            endRun();
        } else if (pInGuard && inGuard) {
            if (!inRun)
                startRun(QPointF(px, py));
            const double dx = x - last.x();
            const double dy = y - last.y();
            if (dx * dx + dy * dy >= spacing2) {
                keep(QPointF(x, y));
            } else {
                pending = QPointF(x, y);
                hasPending = true;
            }
        } else if (const auto part = clipped(QPointF(px, py), QPointF(x, y), guard)) {
            if (!pInGuard || !inRun) {
                endRun();
                startRun(part->first);
            }
            keep(part->second);
            if (!inGuard)
                endRun();
        } else {
            endRun();
        }
        px = x;
        py = y;
        pc = c;
        pInGuard = inGuard;
    };
    const bool chunked = line.chunkBounds && line.chunkSize > 1;
    for (std::size_t i = 1; i < count; ++i) {
        // A run of points wholly on one side beside the view: only its first point (whose segment from
        // the point before may cross the view) and its last one (where the next segment starts) matter.
        if (chunked && i % line.chunkSize == 0 && i + 1 < count) {
            const QRectF &b = line.chunkBounds[i / line.chunkSize];
            const bool beside = b.right() * s + ox < view.left || b.left() * s + ox > view.right
                                || b.bottom() * s + oy < view.top || b.top() * s + oy > view.bottom;
            const std::size_t lastOfChunk = std::min(count, i + line.chunkSize) - 1;
            if (beside && lastOfChunk > i) {
                step(i);
                endRun();
                px = points[lastOfChunk].x * s + ox;
                py = points[lastOfChunk].y * s + oy;
                pc = view.code(px, py);
                pInGuard = guard.code(px, py) == 0;
                i = lastOfChunk;
                continue;
            }
        }
        step(i);
    }
    endRun();
}

void PolylineRenderer::simplify()
{
    m_scratchPoints.clear();
    m_scratchRuns.clear();
    const auto x = [](const QPointF &p) { return p.x(); };
    const auto y = [](const QPointF &p) { return p.y(); };
    for (std::size_t r = 0; r < m_runStarts.size(); ++r) {
        const std::size_t begin = m_runStarts[r];
        const std::size_t end = r + 1 < m_runStarts.size() ? m_runStarts[r + 1] : m_points.size();
        m_scratchRuns.push_back(m_scratchPoints.size());
        PolylineSimplifier::simplify(m_points.data() + begin, end - begin, kTolerance, m_scratchPoints, x, y);
    }
    std::swap(m_points, m_scratchPoints);
    std::swap(m_runStarts, m_scratchRuns);
}

void PolylineRenderer::removeRedrawn(const QRectF &clip)
{
    const int left = int(std::floor(clip.left()));
    const int top = int(std::floor(clip.top()));
    const QSize size(std::max(1, int(std::ceil(clip.right())) - left + 1),
                     std::max(1, int(std::ceil(clip.bottom())) - top + 1));
    RedrawGrid &grid = redrawGrid();
    if (++grid.mark == 0) {
        std::fill(grid.cells.begin(), grid.cells.end(), quint16(0));
        grid.mark = 1;
    }
    // Cells beyond the old size start at 0, a mark never handed out; stale marks of another layout
    // never equal the new one, so a change of size needs no clearing.
    const std::size_t cellCount = std::size_t(size.width()) * std::size_t(size.height());
    if (grid.cells.size() < cellCount)
        grid.cells.resize(cellCount, 0);
    const int width = size.width();
    const int height = size.height();
    quint16 *drawn = grid.cells.data();
    const quint16 frame = grid.mark;

    m_scratchPoints.clear();
    m_scratchRuns.clear();
    bool inRun = false;
    const auto endRun = [&] {
        if (inRun && m_scratchPoints.size() - m_scratchRuns.back() < 2) {
            m_scratchPoints.resize(m_scratchRuns.back());
            m_scratchRuns.pop_back();
        }
        inRun = false;
    };
    const auto add = [&](QPointF from, QPointF to, bool continues) {
        if (!inRun || !continues) {
            endRun();
            m_scratchRuns.push_back(m_scratchPoints.size());
            m_scratchPoints.push_back(from);
            inRun = true;
        }
        m_scratchPoints.push_back(to);
    };

    std::vector<char> fresh;
    for (std::size_t r = 0; r < m_runStarts.size(); ++r) {
        const std::size_t begin = m_runStarts[r];
        const std::size_t end = r + 1 < m_runStarts.size() ? m_runStarts[r + 1] : m_points.size();
        for (std::size_t i = begin + 1; i < end; ++i) {
            const QPointF a = m_points[i - 1];
            const QPointF b = m_points[i];
            // One sample per pixel along the segment: has the line been through it already? Each cell is
            // marked as it is sampled; a sample that meets the segment's own mark (two samples in one
            // pixel) reads as drawn, a gap far shorter than the stretches joined below.
            const QPointF delta = b - a;
            const int steps = std::max(1, int(std::ceil(std::max(std::abs(delta.x()), std::abs(delta.y())))));
            fresh.resize(std::size_t(steps) + 1);
            const double stepX = delta.x() / steps;
            const double stepY = delta.y() / steps;
            double x = a.x() - left;
            double y = a.y() - top;
            bool anyFresh = false;
            for (int k = 0; k <= steps; ++k, x += stepX, y += stepY) {
                // Truncation is the floor for the cells that exist; everything left of or above 0 is outside.
                if (x >= 0.0 && y >= 0.0 && x < width && y < height) {
                    quint16 &cell = drawn[std::size_t(int(y)) * width + std::size_t(int(x))];
                    fresh[k] = cell != frame;
                    cell = frame;
                } else {
                    fresh[k] = true;
                }
                anyFresh = anyFresh || fresh[k];
            }
            if (!anyFresh) {
                endRun();
                continue;
            }
            // The new stretches, joined across short stretches already drawn, each a sample longer at
            // both ends so that the pieces meet what was drawn before.
            int k = 0;
            while (k <= steps) {
                while (k <= steps && !fresh[k])
                    ++k;
                if (k > steps)
                    break;
                const int first = k;
                int last = k;
                for (int gap = 0; k <= steps && gap <= kRedrawnGap; ++k) {
                    if (fresh[k]) {
                        last = k;
                        gap = 0;
                    } else {
                        ++gap;
                    }
                }
                k = last + 1;
                const int from = std::max(0, first - 1);
                const int to = std::min(steps, last + 1);
                add(from == 0 ? a : a + delta * (double(from) / steps), to == steps ? b : a + delta * (double(to) / steps),
                    from == 0);
                if (to != steps)
                    endRun();
            }
        }
        endRun();
    }
    std::swap(m_points, m_scratchPoints);
    std::swap(m_runStarts, m_scratchRuns);
}

void PolylineRenderer::draw(QPainter &painter, const QPen &pen, QPointF shift) const
{
    if (m_runStarts.empty())
        return;
    const QColor colour = pen.color();
    if (colour.alpha() < 255) {
        // Joins overlap: a translucent line is drawn opaque on a layer and laid down once.
        const QRect area = painter.device() ? QRect(0, 0, painter.device()->width(), painter.device()->height()) : QRect();
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter.renderHints());
        QPen opaque = pen;
        QColor solid = colour;
        solid.setAlpha(255);
        opaque.setColor(solid);
        draw(layerPainter, opaque, shift);
        layerPainter.end();
        painter.save();
        painter.resetTransform();
        painter.setOpacity(painter.opacity() * colour.alphaF());
        painter.drawImage(QPointF(0, 0), layer);
        painter.restore();
        return;
    }
    // Straight pieces with flat ends, which the rasteriser draws segment by segment, and a round dot at
    // every point: together the round joins and caps of the line. A stroked path of the same line costs
    // many times as much.
    const bool round = pen.capStyle() == Qt::RoundCap || pen.joinStyle() == Qt::RoundJoin;
    // Between two dots less than a quarter of the width apart the line adds under a fifth of a pixel.
    const double dotted = round ? pen.widthF() / 4.0 : 0.0;
    std::vector<QLineF> lines;
    lines.reserve(m_points.size());
    for (std::size_t r = 0; r < m_runStarts.size(); ++r) {
        const std::size_t begin = m_runStarts[r];
        const std::size_t end = r + 1 < m_runStarts.size() ? m_runStarts[r + 1] : m_points.size();
        for (std::size_t i = begin + 1; i < end; ++i) {
            const QPointF d = m_points[i] - m_points[i - 1];
            if (d.x() * d.x() + d.y() * d.y() >= dotted * dotted)
                lines.emplace_back(m_points[i - 1] + shift, m_points[i] + shift);
        }
    }
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.setPen(flat);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(lines.data(), int(lines.size()));

    if (!round)
        return;
    const Dots &dots = dotsFor(colour, pen.widthF(), painter.testRenderHint(QPainter::Antialiasing));
    const double half = dots.side / 2.0;
    for (const QPointF &p : m_points) {
        const double x = p.x() + shift.x() - half;
        const double y = p.y() + shift.y() - half;
        const double fx = std::floor(x);
        const double fy = std::floor(y);
        const int sx = std::clamp(int((x - fx) * kDotPhases), 0, kDotPhases - 1);
        const int sy = std::clamp(int((y - fy) * kDotPhases), 0, kDotPhases - 1);
        painter.drawImage(QPointF(fx, fy), dots.phases[sy * kDotPhases + sx]);
    }
}

const PolylineRenderer::Dots &PolylineRenderer::dotsFor(const QColor &colour, double width, bool antialiased) const
{
    if (m_dots.colour == colour && m_dots.width == width && m_dots.antialiased == antialiased && !m_dots.phases.empty())
        return m_dots;
    m_dots.colour = colour;
    m_dots.width = width;
    m_dots.antialiased = antialiased;
    m_dots.side = int(std::ceil(width)) + 3;
    m_dots.phases.clear();
    // A dot per quarter-pixel offset, so dots sit where the points are without resampling.
    for (int sy = 0; sy < kDotPhases; ++sy) {
        for (int sx = 0; sx < kDotPhases; ++sx) {
            QImage dot(m_dots.side, m_dots.side, QImage::Format_ARGB32_Premultiplied);
            dot.fill(Qt::transparent);
            QPainter painter(&dot);
            painter.setRenderHint(QPainter::Antialiasing, antialiased);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            const QPointF centre(m_dots.side / 2.0 + (sx + 0.5) / kDotPhases, m_dots.side / 2.0 + (sy + 0.5) / kDotPhases);
            painter.drawEllipse(centre, width / 2.0, width / 2.0);
            painter.end();
            m_dots.phases.push_back(dot);
        }
    }
    return m_dots;
}

void PolylineRenderer::paint(QPainter &painter, const Line &line, Projection projection, const QRectF &deviceClip,
                             const QPen &pen)
{
    const double margin = pen.widthF() / 2.0 + 1.0;
    const QRectF clip = deviceClip.adjusted(-margin, -margin, margin, margin);
    // Where the view lies in the pixels of the kept build: the same map point is shift pixels away now.
    const QPointF shift = projection.offset - m_built.offset;
    const bool reusable = m_built.valid && m_built.points == line.points && m_built.count == line.count
                          && m_built.revision == line.revision && m_built.scale == projection.scale
                          && m_built.area.contains(clip.translated(-shift));
    if (!reusable) {
        const QRectF area = clip.adjusted(-kBuildMargin, -kBuildMargin, kBuildMargin, kBuildMargin);
        build(line, projection, area);
        m_built = {line.points, line.count, line.revision, projection.scale, projection.offset, area, true};
        ++m_builds;
    }
    draw(painter, pen, reusable ? shift : QPointF());
}
