#pragma once

#include <QGeoCoordinate>

// Extent of a region in degrees.
struct CoordinateSpan
{
    double latitudeDelta = 0.0;
    double longitudeDelta = 0.0;
};

// A centre and the degrees of latitude and longitude around it that a map shows.
struct CoordinateRegion
{
    QGeoCoordinate center;
    CoordinateSpan span;

    static CoordinateRegion make(const QGeoCoordinate &center, double latitudeDelta, double longitudeDelta)
    {
        return {center, {latitudeDelta, longitudeDelta}};
    }
};
