#include "PolylineRenderer.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

void PolylineRenderer::build(const Line &line, Projection projection, const QRectF &clip, double spacing)
{
    m_build.begin(projection, clip, spacing);
    m_build.feed(line, PolylineBuild::settledCount(line));
    m_build.finish(line);
}

void PolylineRenderer::draw(QPainter &painter, const QPen &pen, QPointF shift) const
{
    const std::vector<QPointF> &points = m_build.points();
    const std::vector<std::size_t> &runStarts = m_build.runStarts();
    if (runStarts.empty())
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
    lines.reserve(points.size());
    for (std::size_t r = 0; r < runStarts.size(); ++r) {
        const std::size_t begin = runStarts[r];
        const std::size_t end = r + 1 < runStarts.size() ? runStarts[r + 1] : points.size();
        for (std::size_t i = begin + 1; i < end; ++i) {
            const QPointF d = points[i] - points[i - 1];
            if (d.x() * d.x() + d.y() * d.y() >= dotted * dotted)
                lines.emplace_back(points[i - 1] + shift, points[i] + shift);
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
    for (const QPointF &p : points) {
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
    QPointF shift = projection.offset - m_built.offset;
    const bool sameView = m_built.valid && m_built.scale == projection.scale && m_built.area.contains(clip.translated(-shift));
    const bool sameLine = m_built.points == line.points && m_built.count == line.count && m_built.revision == line.revision;
    if (sameView && !sameLine && canGrow(line)) {
        // The line grew: the build takes the new points where it was, in the pixels it was made in.
        m_build.rewind();
        m_build.feed(line, PolylineBuild::settledCount(line));
        m_build.finish(line);
        m_built.points = line.points;
        m_built.count = line.count;
        m_built.revision = line.revision;
        ++m_growths;
    } else if (!sameView || !sameLine) {
        const QRectF area = clip.adjusted(-kBuildMargin, -kBuildMargin, kBuildMargin, kBuildMargin);
        build(line, projection, area);
        m_built = {line.points, line.count, line.revision, line.lineage, projection.scale, projection.offset, area, true};
        ++m_builds;
        shift = QPointF();
    }
    draw(painter, pen, shift);
}

bool PolylineRenderer::canGrow(const Line &line) const
{
    return line.lineage != 0 && line.lineage == m_built.lineage && line.count >= m_built.count
           && PolylineBuild::settledCount(line) >= m_build.taken() && m_build.canContinue();
}
