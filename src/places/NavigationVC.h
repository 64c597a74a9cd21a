#pragma once

#include "MapItem.h"
#include "MapViewDelegate.h"
#include "PlaceRecords.h"
#include "Screen.h"

#include <QStringList>

#include <optional>

class MapDirections;
class MapView;
class QScrollArea;

// A route found by the planning form: a pulsing marker at each end, each path's line, for driving a
// marker per step, and the numbered step instructions in a strip across the top of the map. It asks the
// service for nothing itself (findDirectionsFrom aside, which nothing calls).
class NavigationVC : public Screen, public MapViewDelegate
{
    Q_OBJECT
public:
    enum NaviType : qint64 { Driving = 0, Transit = 1, Walking = 2 };

    static constexpr int kStripHeight = 80;
    static constexpr int kStepWidth = 320;
    static constexpr double kSpan = 0.01;

    explicit NavigationVC(QWidget *parent = nullptr);
    ~NavigationVC() override;

    MapView *mapView() const { return m_mapView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    const QStringList &stepList() const { return m_stepList; }
    const std::optional<MapItem> &fromItem() const { return m_fromItem; }
    void setFromItem(const std::optional<MapItem> &item) { m_fromItem = item; }
    const std::optional<MapItem> &toItem() const { return m_toItem; }
    void setToItem(const std::optional<MapItem> &item) { m_toItem = item; }
    const Route &route() const { return m_route; }
    void setRoute(const Route &route) { m_route = route; }
    qint64 naviType() const { return m_naviType; }
    void setNaviType(qint64 type) { m_naviType = type; }

    void setMapRegionWithCoordinate(const QGeoCoordinate &coordinate);
    void setDisplayScrollView();
    // Asks the router for a driving route between the two and draws the first path's line.
    void findDirectionsFrom(const MapItem &from, const MapItem &to);

    AnnotationView *viewForAnnotation(MapView *mapView, MapAnnotation *annotation) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawRoute();
    void addEndMarker(const QGeoCoordinate &coordinate, const std::optional<MapItem> &item);

    QScrollArea *m_scrollView = nullptr;
    QStringList m_stepList;
    MapView *m_mapView = nullptr;
    std::optional<MapItem> m_fromItem;
    std::optional<MapItem> m_toItem;
    Route m_route;
    qint64 m_naviType = Driving;
    MapDirections *m_directions = nullptr;
};
