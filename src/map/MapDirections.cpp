/*
 * Sends driving route requests between two items' coordinates and draws the first path of each
 * answer on the map; the items' names are not sent.
 */
#include "MapDirections.h"

#include "MapLogging.h"
#include "MapView.h"
#include "PlaceSearchClient.h"
#include "RouteDrawing.h"

MapDirections::MapDirections(MapView *map)
    : QObject(map)
    , m_map(map)
    , m_client(new PlaceSearchClient(this))
{
    connect(m_client, &PlaceSearchClient::routeAnswered, this, [this](const PlaceSearchRequest &, const Route &route) {
        // An answer without paths, or one whose path RouteDrawing turns into no line, adds
        // nothing.
        if (route.paths.isEmpty())
            return;
        if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(route.paths.first()))
            m_map->addOverlay(line);
    });
    connect(m_client, &PlaceSearchClient::requestFailed, this,
            [](const PlaceSearchRequest &) { qCWarning(lcMap) << "directions failed"; });
}

void MapDirections::find(const MapItem &from, const MapItem &to)
{
    m_client->searchRoute(PlaceSearchRequest::RouteKind::Driving, from.coordinate, to.coordinate);
}
