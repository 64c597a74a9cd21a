#pragma once

#include "MapProjection.h"

#include <QGeoCoordinate>
#include <QObject>
#include <QString>

// Something the map marks at a coordinate: a place, a device, a callout. The map draws it with an
// annotation view made by its delegate. Annotations are shared (std::shared_ptr) between a screen and
// the map; the map holds them while they are on it.
class MapAnnotation : public QObject
{
    Q_OBJECT
public:
    using MapPoint = MapProjection::MapPoint;

    using QObject::QObject;

    virtual QGeoCoordinate coordinate() const = 0;
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
    // Where the annotation stands in map points; annotations that move in map points answer without a
    // round trip through degrees.
    virtual MapPoint mapPoint() const;

Q_SIGNALS:
    // The map moves the annotation's view, unless the view follows moves itself.
    void coordinateChanged();
    void textsChanged();
};
