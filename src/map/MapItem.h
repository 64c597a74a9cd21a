#pragma once

#include <QGeoCoordinate>
#include <QString>

// An end of a route: a point with an optional name.
struct MapItem
{
    QGeoCoordinate coordinate;
    QString name;
};
