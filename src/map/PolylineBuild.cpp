#include "PolylineBuild.h"

#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Liang-Barsky: the part of a->b inside the box, if any.
template <typename Box>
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

// Per pixel of the clip, the build that last went through it, so no build clears it. One grid for
// every line of the thread: a new line (each route answer) then costs no fresh pixel buffer, which was
// most of its first frame; each build takes a new mark, so other lines' marks never count. passes
// tells a build whether another one has marked the grid since it began.
struct RedrawGrid
{
    std::vector<quint16> cells;
    quint16 mark = 0;
    quint64 passes = 0;
};

RedrawGrid &redrawGrid()
{
    thread_local RedrawGrid grid;
    return grid;
}

} // namespace

std::size_t PolylineBuild::settledCount(const Line &line)
{
    return line.lineage != 0 ? std::min(line.settled, line.count) : line.count;
}

void PolylineBuild::begin(Projection projection, const QRectF &clip, double spacing)
{
    m_cull = {};
    m_thin = {};
    m_trim = {};
    m_thinOut.clear();
    m_points.clear();
    m_runStarts.clear();
    m_undo.clear();
    m_finished = false;
    m_logging = false;

    m_view = {clip.left(), clip.top(), clip.right(), clip.bottom()};
    m_guard = {clip.left() - kGuard, clip.top() - kGuard, clip.right() + kGuard, clip.bottom() + kGuard};
    m_scale = projection.scale;
    m_offsetX = projection.offset.x();
    m_offsetY = projection.offset.y();
    m_spacing2 = spacing * spacing;

    m_gridLeft = int(std::floor(clip.left()));
    m_gridTop = int(std::floor(clip.top()));
    m_gridWidth = std::max(1, int(std::ceil(clip.right())) - m_gridLeft + 1);
    m_gridHeight = std::max(1, int(std::ceil(clip.bottom())) - m_gridTop + 1);
    RedrawGrid &grid = redrawGrid();
    if (++grid.mark == 0) {
        std::fill(grid.cells.begin(), grid.cells.end(), quint16(0));
        grid.mark = 1;
    }
    // Cells beyond the old size start at 0, a mark never handed out; stale marks of another layout
    // never equal the new one, so a change of size needs no clearing.
    const std::size_t cellCount = std::size_t(m_gridWidth) * std::size_t(m_gridHeight);
    if (grid.cells.size() < cellCount)
        grid.cells.resize(cellCount, 0);
    m_mark = grid.mark;
    m_pass = ++grid.passes;
}

bool PolylineBuild::canContinue() const
{
    return m_pass != 0 && redrawGrid().passes == m_pass;
}

void PolylineBuild::feed(const Line &line, std::size_t to)
{
    to = std::min(to, line.count);
    if (!line.points || to <= m_cull.next)
        return;
    const MapPoint *points = line.points;
    std::size_t i = m_cull.next;
    if (i == 0) {
        m_cull.px = points[0].x * m_scale + m_offsetX;
        m_cull.py = points[0].y * m_scale + m_offsetY;
        m_cull.pc = m_view.code(m_cull.px, m_cull.py);
        m_cull.pInGuard = m_guard.code(m_cull.px, m_cull.py) == 0;
        i = 1;
    }
    const bool chunked = line.chunkBounds && line.chunkSize > 1;
    for (; i < to; ++i) {
        // A run of points wholly on one side beside the view: only its first point (whose segment from
        // the point before may cross the view) and its last one (where the next segment starts) matter.
        // Every segment between them would only end the run, so skipping them changes nothing built.
        if (chunked && i % line.chunkSize == 0 && i + 1 < to) {
            const QRectF &b = line.chunkBounds[i / line.chunkSize];
            const bool beside = b.right() * m_scale + m_offsetX < m_view.left || b.left() * m_scale + m_offsetX > m_view.right
                                || b.bottom() * m_scale + m_offsetY < m_view.top
                                || b.top() * m_scale + m_offsetY > m_view.bottom;
            const std::size_t lastOfChunk = std::min(to, i + line.chunkSize) - 1;
            if (beside && lastOfChunk > i) {
                cullPoint(points[i].x * m_scale + m_offsetX, points[i].y * m_scale + m_offsetY);
                cullEndRun();
                m_cull.px = points[lastOfChunk].x * m_scale + m_offsetX;
                m_cull.py = points[lastOfChunk].y * m_scale + m_offsetY;
                m_cull.pc = m_view.code(m_cull.px, m_cull.py);
                m_cull.pInGuard = m_guard.code(m_cull.px, m_cull.py) == 0;
                i = lastOfChunk;
                continue;
            }
        }
        cullPoint(points[i].x * m_scale + m_offsetX, points[i].y * m_scale + m_offsetY);
    }
    m_cull.next = to;
}

void PolylineBuild::finish(const Line &line)
{
    if (m_finished)
        return;
    m_saved = {m_cull, m_thin, m_trim, m_points.size(), m_runStarts.size()};
    // Only a build that may go on needs to take its grid marks back.
    m_logging = line.lineage != 0;
    feed(line, line.count);
    cullEndRun();
    m_logging = false;
    m_finished = true;
}

void PolylineBuild::rewind()
{
    if (!m_finished)
        return;
    std::vector<quint16> &cells = redrawGrid().cells;
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
        cells[undo->first] = undo->second;
    m_undo.clear();
    m_cull = m_saved.cull;
    m_thin = m_saved.thin;
    m_trim = m_saved.trim;
    m_thinOut.assign(m_thin.holding ? 1 : 0, m_thin.held);
    // An open output run always holds two points or more, so finishing only appended.
    m_points.resize(m_saved.points);
    m_runStarts.resize(m_saved.runs);
    m_finished = false;
}

// --- stage 1: culling

void PolylineBuild::cullPoint(double x, double y)
{
    Cull &c = m_cull;
    const int code = m_view.code(x, y);
    const bool inGuard = m_guard.code(x, y) == 0;
    if (code & c.pc) {
        cullEndRun();
    } else if (c.pInGuard && inGuard) {
        if (!c.inRun)
            cullStartRun(QPointF(c.px, c.py));
        const double dx = x - c.last.x();
        const double dy = y - c.last.y();
        if (dx * dx + dy * dy >= m_spacing2) {
            cullKeep(QPointF(x, y));
        } else {
            c.pending = QPointF(x, y);
            c.hasPending = true;
        }
    } else if (const auto part = clipped(QPointF(c.px, c.py), QPointF(x, y), m_guard)) {
        if (!c.pInGuard || !c.inRun) {
            cullEndRun();
            cullStartRun(part->first);
        }
        cullKeep(part->second);
        if (!inGuard)
            cullEndRun();
    } else {
        cullEndRun();
    }
    c.px = x;
    c.py = y;
    c.pc = code;
    c.pInGuard = inGuard;
}

void PolylineBuild::cullStartRun(QPointF p)
{
    thinStart(p);
    m_cull.last = p;
    m_cull.inRun = true;
    m_cull.hasPending = false;
}

void PolylineBuild::cullKeep(QPointF p)
{
    thinAdd(p);
    m_cull.last = p;
    m_cull.hasPending = false;
}

void PolylineBuild::cullEndRun()
{
    if (!m_cull.inRun)
        return;
    if (m_cull.hasPending)
        thinAdd(m_cull.pending);
    // A run of one point goes on too: it makes no segment, so nothing is drawn of it.
    thinEnd();
    m_cull.inRun = false;
    m_cull.hasPending = false;
}

// --- stage 2: thinning

void PolylineBuild::thinStart(QPointF p)
{
    m_thin = {};
    m_thinOut.clear();
    thinAdd(p);
}

void PolylineBuild::thinAdd(QPointF p)
{
    m_thin.stream.feed(p, m_thinOut);
    // The stream only ever changes its last point: the one before is kept for good.
    if (m_thinOut.size() > 1) {
        thinPass(m_thinOut.front());
        m_thinOut.front() = m_thinOut.back();
        m_thinOut.pop_back();
    }
    m_thin.holding = true;
    m_thin.held = m_thinOut.back();
}

void PolylineBuild::thinEnd()
{
    if (m_thin.holding)
        thinPass(m_thin.held);
    m_thin.holding = false;
    m_thinOut.clear();
    trimEndRun();
}

void PolylineBuild::thinPass(QPointF p)
{
    if (m_thin.started)
        trimSegment(m_trim.previous, p);
    m_thin.started = true;
    m_trim.previous = p;
}

// --- stage 3: trimming what was drawn

void PolylineBuild::trimSegment(QPointF a, QPointF b)
{
    // Locals, not members: the char stores below may alias any member, which would be read again each time.
    quint16 *cells = redrawGrid().cells.data();
    const int width = m_gridWidth;
    const int height = m_gridHeight;
    const quint16 mark = m_mark;
    const bool logging = m_logging;
    // One sample per pixel along the segment: has the line been through it already? Each cell is marked
    // as it is sampled; a sample that meets the segment's own mark (two samples in one pixel) reads as
    // drawn, a gap far shorter than the stretches joined below.
    const QPointF delta = b - a;
    const int steps = std::max(1, int(std::ceil(std::max(std::abs(delta.x()), std::abs(delta.y())))));
    m_fresh.resize(std::size_t(steps) + 1);
    char *fresh = m_fresh.data();
    const double stepX = delta.x() / steps;
    const double stepY = delta.y() / steps;
    double x = a.x() - m_gridLeft;
    double y = a.y() - m_gridTop;
    bool anyFresh = false;
    for (int k = 0; k <= steps; ++k, x += stepX, y += stepY) {
        // Truncation is the floor for the cells that exist; everything left of or above 0 is outside.
        if (x >= 0.0 && y >= 0.0 && x < width && y < height) {
            const std::size_t index = std::size_t(int(y)) * std::size_t(width) + std::size_t(int(x));
            quint16 &cell = cells[index];
            fresh[k] = cell != mark;
            if (logging && cell != mark)
                m_undo.emplace_back(index, cell);
            cell = mark;
        } else {
            fresh[k] = true;
        }
        anyFresh = anyFresh || fresh[k];
    }
    if (!anyFresh) {
        trimEndRun();
        return;
    }
    // The new stretches, joined across short stretches already drawn, each a sample longer at both ends
    // so that the pieces meet what was drawn before.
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
        trimAdd(from == 0 ? a : a + delta * (double(from) / steps), to == steps ? b : a + delta * (double(to) / steps),
                from == 0);
        if (to != steps)
            trimEndRun();
    }
}

void PolylineBuild::trimAdd(QPointF from, QPointF to, bool continues)
{
    if (!m_trim.inRun || !continues) {
        trimEndRun();
        m_runStarts.push_back(m_points.size());
        m_points.push_back(from);
        m_trim.inRun = true;
    }
    m_points.push_back(to);
}

void PolylineBuild::trimEndRun()
{
    if (m_trim.inRun && m_points.size() - m_runStarts.back() < 2) {
        m_points.resize(m_runStarts.back());
        m_runStarts.pop_back();
    }
    m_trim.inRun = false;
}
