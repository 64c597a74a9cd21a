#pragma once

#include "PlaceRecords.h"

#include <QByteArray>

#include <optional>

// Readers of the two open map APIs the client speaks. Each gives none for an answer it cannot read, so a
// malformed answer is a failure and never an empty result.
namespace PlaceSearchReaders {

// A search answer: a JSON array of places with "lat"/"lon" texts, "name" and "display_name".
std::optional<QList<MapPlace>> readPlaces(const QByteArray &body);

// A reverse-geocoding answer. The outer none: unreadable; the inner none: no result (an "error" object).
// A result without a city gives the empty text.
std::optional<std::optional<QString>> readCity(const QByteArray &body);

// A routing answer: "paths", each with "points" (coordinates as [lng, lat]) and "instructions" whose
// "interval" indexes those points. Every path, in the answer's order; a step's polyline is the points of
// its interval.
std::optional<Route> readRoute(const QByteArray &body);

} // namespace PlaceSearchReaders
