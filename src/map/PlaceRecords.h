#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What the map search service answers: places, a city, routes.

struct MapPlace
{
    QString name;
    QString address;
    QGeoCoordinate location;
};

struct RouteStep
{
    QString instruction;
    QString polyline;   // "lng,lat;lng,lat;..." over the step's stretch of the path
};

struct RoutePath
{
    QList<RouteStep> steps;
};

struct Route
{
    QGeoCoordinate origin;
    QGeoCoordinate destination;
    QList<RoutePath> paths;   // the service's order: the best first
};

// One request of a PlaceSearchClient; every answer comes with the request it answers.
struct PlaceSearchRequest
{
    enum class Kind { Around, Keyword, ReGeocode, Route };
    enum class RouteKind { Driving, Walking };

    Kind kind = Kind::Around;
    quint64 serial = 0;               // set by the client, rising
    QString keywords;                 // Around, Keyword
    QString city;                     // Keyword, Route; empty for none
    QGeoCoordinate location;          // Around, ReGeocode
    int radius = 0;                   // metres; Around, ReGeocode
    RouteKind routeKind = RouteKind::Driving;
    QGeoCoordinate origin;            // Route
    QGeoCoordinate destination;       // Route
};

Q_DECLARE_METATYPE(MapPlace)
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(PlaceSearchRequest)
