#include "OnlineTrackVC.h"

#include "AlertBox.h"
#include "Annotation.h"
#include "LocationService.h"
#include "MapDirections.h"
#include "MapView.h"
#include "PlaceSearchClient.h"
#include "RouteDrawing.h"
#include "Texts.h"
#include "TrackingLogging.h"
#include "ValueKinds.h"

#include <QLabel>

#include <utility>

void OnlineTrackVC::constructNavigation()
{
    m_search = new PlaceSearchClient(this);
    connect(m_search, &PlaceSearchClient::routeAnswered, this, &OnlineTrackVC::applyNavigationRoute);
    // The repeat and the label's hide die with the screen, and routing's end stops them.
    m_navigationRepeat.setSingleShot(true);
    m_navigationRepeat.setInterval(kNavigationRepeatMs);
    connect(&m_navigationRepeat, &QTimer::timeout, this, &OnlineTrackVC::mapSearchNavigation);
    m_navigationLabelHide.setSingleShot(true);
    m_navigationLabelHide.setInterval(kNavigationLabelMs);
    connect(&m_navigationLabelHide, &QTimer::timeout, this, &OnlineTrackVC::hiddenNavigationLabel);
}

void OnlineTrackVC::doDirect()
{
    if (m_isNavigation)
        return;
    m_isNavigation = true;
    mapSearchNavigation();
}

void OnlineTrackVC::endNavigation()
{
    m_isNavigation = false;
    m_navigationRepeat.stop();
    for (const std::shared_ptr<Annotation> &marker : std::as_const(m_stepMarkers))
        m_mapView->removeAnnotation(marker.get());
    m_stepMarkers.clear();
}

void OnlineTrackVC::mapSearchNavigation()
{
    if (!m_isNavigation)
        return;
    const LocationService *location = m_mapView->locationService();
    const std::optional<QGeoPositionInfo> fix = location ? location->location() : std::nullopt;
    if (!fix || !fix->coordinate().isValid()) {
        // Without a fix nothing is asked; the button is free for another try.
        endNavigation();
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("position_failed")),
                          Texts::text(QStringLiteral("done")), {}, {});
        return;
    }
    if (!m_deviceInfo) {
        // No row yet: the poll brings one, and the button then asks for the route.
        endNavigation();
        loadCurrentLocation();
        return;
    }
    const QGeoCoordinate phone(fix->coordinate().latitude(), fix->coordinate().longitude());
    setMapRegionWithCoordinate(phone);
    const QGeoCoordinate device(ValueKinds::real(m_deviceInfo->OffsetLat), ValueKinds::real(m_deviceInfo->OffsetLng));
    m_search->searchRoute(PlaceSearchRequest::RouteKind::Driving, phone, device);
    m_navigationRepeat.start();
}

void OnlineTrackVC::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kNavigationSpan, kNavigationSpan), true);
}

void OnlineTrackVC::applyNavigationRoute(const PlaceSearchRequest &, const Route &route)
{
    // An answer that arrives after routing ended draws nothing.
    if (!m_isNavigation || route.paths.isEmpty())
        return;
    // Each answer replaces the markers of the one before.
    for (const std::shared_ptr<Annotation> &marker : std::as_const(m_stepMarkers))
        m_mapView->removeAnnotation(marker.get());
    m_stepMarkers.clear();
    for (const RoutePath &routePath : route.paths) {
        m_stepList = RouteDrawing::instructions(routePath);
        for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(routePath)) {
            m_stepMarkers.append(marker);
            m_mapView->addAnnotation(marker);
        }
        if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(routePath)) {
            m_mapView->addOverlay(line);
            m_mapView->removeOverlaysIf([](const MapOverlay &overlay) { return overlay.kind() != MapOverlay::Kind::Circle; },
                                        true);
        }
    }
    if (m_stepList.isEmpty()) {
        hiddenNavigationLabel();
        return;
    }
    m_navigationLabel->setText(m_stepList.first());
    m_navigationLabel->show();
    m_navigationLabel->raise();
    m_navigationLabelHide.start();
    qCDebug(lcTracking) << "route to the device:" << route.paths.size() << "paths";
}

void OnlineTrackVC::hiddenNavigationLabel()
{
    m_navigationLabelHide.stop();
    m_navigationLabel->hide();
}

void OnlineTrackVC::findDirectionsFrom(const MapItem &from, const MapItem &to)
{
    if (!m_directions)
        m_directions = new MapDirections(m_mapView);
    m_directions->find(from, to);
}
