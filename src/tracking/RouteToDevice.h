#pragma once

#include "MapItem.h"
#include "PlaceRecords.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class Annotation;
class LivePoll;
class MapDirections;
class MapView;
class PlaceSearchClient;
class QGeoCoordinate;
class QLabel;

// The driving route from the phone to the followed device on the tracking map: asked for again every two
// minutes while shown, drawn as the newest line with a marker per step, its first instruction shown for a
// while over the map. While it is shown (isNavigation) fixes neither re-centre the map nor drop lines.
class RouteToDevice : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNavigationRepeatMs = 120000;
    static constexpr int kNavigationLabelMs = 5000;
    static constexpr double kNavigationSpan = 0.01;

    // The device's position comes from poll's latest row; without one the route asks poll for it.
    RouteToDevice(MapView *mapView, LivePoll *poll, QObject *parent = nullptr);

    bool isNavigation() const { return m_isNavigation; }
    void setIsNavigation(bool navigation) { m_isNavigation = navigation; }
    PlaceSearchClient *search() const { return m_search; }
    const QStringList &stepList() const { return m_stepList; }
    const QList<std::shared_ptr<Annotation>> &stepMarkers() const { return m_stepMarkers; }
    QLabel *navigationLabel() const { return m_navigationLabel; }
    const QTimer &navigationRepeat() const { return m_navigationRepeat; }
    // The pause between two route requests; tests shorten it.
    void setNavigationRepeatInterval(int ms) { m_navigationRepeat.setInterval(ms); }

    // The summary panel's button: routing on, unless it is on already.
    void doDirect();
    // Routing off: no repeat, and the step markers of the last answer go.
    void endNavigation();
    void mapSearchNavigation();
    void setMapRegionWithCoordinate(const QGeoCoordinate &coordinate);
    void applyNavigationRoute(const PlaceSearchRequest &request, const Route &route);
    void hiddenNavigationLabel();
    // Asks the map's router for a driving route between the two and draws its first path's line. Nothing
    // in the app calls it.
    void findDirectionsFrom(const MapItem &from, const MapItem &to);

private:
    void removeStepMarkers();

    MapView *m_mapView;
    LivePoll *m_poll;
    PlaceSearchClient *m_search;
    MapDirections *m_directions = nullptr;
    QLabel *m_navigationLabel;
    bool m_isNavigation = false;
    QStringList m_stepList;
    QList<std::shared_ptr<Annotation>> m_stepMarkers;
    QTimer m_navigationRepeat;
    QTimer m_navigationLabelHide;
};
