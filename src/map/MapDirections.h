#pragma once

#include "MapItem.h"

#include <QObject>

class MapView;
class PlaceSearchClient;

// Directions between two map items on a map's own router: a driving route, alternatives allowed, whose
// first path's line is added to the map. A failure is only logged.
class MapDirections : public QObject
{
    Q_OBJECT
public:
    // Belongs to map.
    explicit MapDirections(MapView *map);

    void find(const MapItem &from, const MapItem &to);
    PlaceSearchClient *client() const { return m_client; }

private:
    MapView *m_map;
    PlaceSearchClient *m_client;
};
