/*
 * Turns one route path into map objects: a polyline through all of its steps, a titled marker for
 * each step, and the steps' instruction texts.
 */
#include "RouteDrawing.h"

#include "RoutePoints.h"

namespace RouteDrawing {

std::shared_ptr<MapPolyline> line(const RoutePath &path)
{
    QStringList polylines;
    polylines.reserve(path.steps.size());
    for (const RouteStep &step : path.steps)
        polylines.append(step.polyline);
    // The step polylines are read together as one sequence, so a single line runs through every
    // step in order. A null result gives no line.
    const std::shared_ptr<MapPath> points = Tool::readPointsFromArray(polylines);
    if (!points)
        return nullptr;
    return MapPolyline::polylineWithPoints(points->points(), std::size_t(points->pointCount()));
}

QList<std::shared_ptr<Annotation>> stepMarkers(const RoutePath &path)
{
    QList<std::shared_ptr<Annotation>> markers;
    for (const RouteStep &step : path.steps) {
        const auto first = RoutePoints::firstCoordinate(step.polyline);
        // A step whose polyline yields no first coordinate is skipped, so there can be fewer
        // markers than steps.
        if (!first)
            continue;
        auto marker = Annotation::initWithCoordinate2D(QGeoCoordinate(first->first, first->second));
        marker->setTitle(step.instruction);
        markers.append(marker);
    }
    return markers;
}

QStringList instructions(const RoutePath &path)
{
    QStringList texts;
    for (const RouteStep &step : path.steps) {
        if (!step.instruction.isEmpty())
            texts.append(step.instruction);
    }
    return texts;
}

} // namespace RouteDrawing
