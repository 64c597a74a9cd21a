#pragma once

#include "MapPath.h"
#include "MapPolyline.h"

#include <QPointer>

#include <memory>

class MapView;

// The one line of a track on a map. It follows a MapPath: each call appends the points the path gained
// since the last one, so a tick costs the same on a track of a thousand points as on one of a million.
// The line is made again from all points only when the map no longer holds it or the path is another.
class TrackLine
{
public:
    explicit TrackLine(MapView *map);

    // Draws path, or takes the line off the map when there is none.
    void show(const std::shared_ptr<MapPath> &path);
    void remove();

    // The line on the map; none when the map does not hold it.
    std::shared_ptr<MapPolyline> polyline() const;
    std::shared_ptr<MapPath> path() const { return m_path.lock(); }

private:
    QPointer<MapView> m_map;
    std::shared_ptr<MapPolyline> m_line;
    std::weak_ptr<MapPath> m_path;
};
