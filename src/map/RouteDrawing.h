#pragma once

#include "Annotation.h"
#include "MapPolyline.h"
#include "PlaceRecords.h"

#include <QList>
#include <QStringList>

#include <memory>

// The line and step markers of one path of a route, as the route display and the tracking screen draw
// them. A path without a readable point gives no line; a step without a readable first point gives no
// marker; steps without an instruction give no text.
namespace RouteDrawing {

std::shared_ptr<MapPolyline> line(const RoutePath &path);

// One marker per step at its first point, titled with its instruction.
QList<std::shared_ptr<Annotation>> stepMarkers(const RoutePath &path);

// The instructions of the path's steps that have one, in order.
QStringList instructions(const RoutePath &path);

} // namespace RouteDrawing
