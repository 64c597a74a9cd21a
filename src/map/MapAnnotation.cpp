/*
 * Default mapPoint: the annotation's coordinate projected by MapProjection.
 */
#include "MapAnnotation.h"

MapAnnotation::MapPoint MapAnnotation::mapPoint() const
{
    const QGeoCoordinate c = coordinate();
    return MapProjection::fromCoordinate(c.latitude(), c.longitude());
}
