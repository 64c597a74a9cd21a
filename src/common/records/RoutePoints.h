#pragma once

#include "MapPath.h"

#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>

namespace Tool {

// The steps of one route of the map search service, each given by its polyline text ("lng,lat;lng,lat;..."),
// as one path; a point shared by two consecutive steps is stored once. A piece without two numbers is
// skipped. None when no piece gives a coordinate (an empty list included).
std::shared_ptr<MapPath> readPointsFromArray(const QStringList &stepPolylines);

} // namespace Tool

namespace RoutePoints {

// (latitude, longitude) of one "lng,lat" piece: the leading numbers of its first two ","-parts; none when
// either has no finite number.
std::optional<std::pair<double, double>> pieceCoordinate(QStringView piece);

// The coordinate of a polyline's first piece, where a step's marker stands.
std::optional<std::pair<double, double>> firstCoordinate(QStringView polyline);

} // namespace RoutePoints
