#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Streaming simplification of a line: a point is dropped when the line from the last point kept to a
// later one passes within the tolerance of it. A sleeve of directions from the last point kept narrows
// with every point passed over; the first point outside it ends the stretch. One pass, no recursion, so
// a million points cost a few milliseconds. The accessors read a point's x and y.
namespace PolylineSimplifier {

// The simplification fed one point at a time. The output always ends with the last point fed (its
// provisional tail, replaced by the next point unless that one ends the stretch), so a line that grows
// keeps its simplified copy current at a cost per point, and feeding a whole line gives what simplify
// gives.
template <typename Point, typename GetX, typename GetY>
class Stream
{
public:
    Stream(double tolerance, GetX x, GetY y)
        : m_tolerance(tolerance)
        , m_tolerance2(tolerance * tolerance)
        , m_x(x)
        , m_y(y)
    {
    }

    double tolerance() const { return m_tolerance; }

    // Continues a simplified copy from its last point, as if the stream had just kept it.
    void restartAt(const Point &anchor)
    {
        m_anchorX = m_x(anchor);
        m_anchorY = m_y(anchor);
        m_started = true;
        m_hasSleeve = false;
        m_hasTail = false;
    }

    void feed(const Point &p, std::vector<Point> &out)
    {
        if (!m_started) {
            out.push_back(p);
            restartAt(p);
            return;
        }
        double vx = m_x(p) - m_anchorX;
        double vy = m_y(p) - m_anchorY;
        double d2 = vx * vx + vy * vy;
        if (d2 > m_tolerance2 && m_hasSleeve) {
            const double d = std::sqrt(d2);
            const double ux = vx / d;
            const double uy = vy / d;
            if (cross(m_lowX, m_lowY, ux, uy) < 0.0 || cross(ux, uy, m_highX, m_highY) < 0.0) {
                // The tail is kept for good and becomes the anchor.
                m_anchorX = m_x(out.back());
                m_anchorY = m_y(out.back());
                m_hasSleeve = false;
                m_hasTail = false;
                vx = m_x(p) - m_anchorX;
                vy = m_y(p) - m_anchorY;
                d2 = vx * vx + vy * vy;
            }
        }
        // A point within the tolerance of the anchor is near the line whatever its direction.
        if (d2 > m_tolerance2)
            narrow(vx, vy, d2);
        if (m_hasTail) {
            out.back() = p;
        } else {
            out.push_back(p);
            m_hasTail = true;
        }
    }

private:
    static double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

    void narrow(double vx, double vy, double d2)
    {
        const double d = std::sqrt(d2);
        const double ux = vx / d;
        const double uy = vy / d;
        const double sine = m_tolerance / d;
        const double cosine = std::sqrt(1.0 - sine * sine);
        const double cwX = ux * cosine + uy * sine;
        const double cwY = -ux * sine + uy * cosine;
        const double ccwX = ux * cosine - uy * sine;
        const double ccwY = ux * sine + uy * cosine;
        if (!m_hasSleeve) {
            m_lowX = cwX, m_lowY = cwY, m_highX = ccwX, m_highY = ccwY;
            m_hasSleeve = true;
            return;
        }
        if (cross(m_lowX, m_lowY, cwX, cwY) > 0.0)
            m_lowX = cwX, m_lowY = cwY;
        if (cross(ccwX, ccwY, m_highX, m_highY) > 0.0)
            m_highX = ccwX, m_highY = ccwY;
    }

    double m_tolerance;
    double m_tolerance2;
    GetX m_x;
    GetY m_y;
    bool m_started = false;
    bool m_hasSleeve = false;
    bool m_hasTail = false;   // out.back() is the last point fed, not yet kept for good
    double m_anchorX = 0, m_anchorY = 0;
    double m_lowX = 0, m_lowY = 0, m_highX = 0, m_highY = 0;
};

template <typename Point, typename GetX, typename GetY>
void simplify(const Point *points, std::size_t count, double tolerance, std::vector<Point> &out, GetX x, GetY y)
{
    Stream<Point, GetX, GetY> stream(tolerance, x, y);
    for (std::size_t i = 0; i < count; ++i)
        stream.feed(points[i], out);
}

} // namespace PolylineSimplifier
