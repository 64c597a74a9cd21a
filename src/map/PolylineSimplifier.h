#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Streaming simplification of a line: a point is dropped when the line from the last point kept to a
// later one passes within the tolerance of it. A sleeve of directions from the last point kept narrows
// with every point passed over; the first point outside it ends the stretch. One pass, no recursion, so
// a million points cost a few milliseconds. The accessors read a point's x and y.
namespace PolylineSimplifier {

template <typename Point, typename GetX, typename GetY>
void simplify(const Point *points, std::size_t count, double tolerance, std::vector<Point> &out, GetX x, GetY y)
{
    if (count == 0)
        return;
    const auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    const double tolerance2 = tolerance * tolerance;
    out.push_back(points[0]);
    double anchorX = x(points[0]);
    double anchorY = y(points[0]);
    Point last = points[0];
    bool hasSleeve = false;
    double lowX = 0, lowY = 0, highX = 0, highY = 0;
    for (std::size_t i = 1; i < count; ++i) {
        const Point &p = points[i];
        double vx = x(p) - anchorX;
        double vy = y(p) - anchorY;
        double d2 = vx * vx + vy * vy;
        if (d2 > tolerance2 && hasSleeve) {
            const double d = std::sqrt(d2);
            const double ux = vx / d;
            const double uy = vy / d;
            if (cross(lowX, lowY, ux, uy) < 0.0 || cross(ux, uy, highX, highY) < 0.0) {
                out.push_back(last);
                anchorX = x(last);
                anchorY = y(last);
                hasSleeve = false;
                vx = x(p) - anchorX;
                vy = y(p) - anchorY;
                d2 = vx * vx + vy * vy;
            }
        }
        // A point within the tolerance of the anchor is near the line whatever its direction.
        if (d2 > tolerance2) {
            const double d = std::sqrt(d2);
            const double ux = vx / d;
            const double uy = vy / d;
            const double sine = tolerance / d;
            const double cosine = std::sqrt(1.0 - sine * sine);
            const double cwX = ux * cosine + uy * sine;
            const double cwY = -ux * sine + uy * cosine;
            const double ccwX = ux * cosine - uy * sine;
            const double ccwY = ux * sine + uy * cosine;
            if (!hasSleeve) {
                lowX = cwX, lowY = cwY, highX = ccwX, highY = ccwY;
                hasSleeve = true;
            } else {
                if (cross(lowX, lowY, cwX, cwY) > 0.0)
                    lowX = cwX, lowY = cwY;
                if (cross(ccwX, ccwY, highX, highY) > 0.0)
                    highX = ccwX, highY = ccwY;
            }
        }
        last = p;
    }
    if (count > 1)
        out.push_back(last);
}

} // namespace PolylineSimplifier
