#include "RouteToDevice.h"

#include "AlertBox.h"
#include "Annotation.h"
#include "LivePoll.h"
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

RouteToDevice::RouteToDevice(MapView *mapView, LivePoll *poll, QObject *parent)
    : QObject(parent)
    , m_mapView(mapView)
    , m_poll(poll)
    , m_search(new PlaceSearchClient(this))
    , m_navigationLabel(new QLabel(mapView))
{
    connect(m_search, &PlaceSearchClient::routeAnswered, this, &RouteToDevice::applyNavigationRoute);
    m_navigationRepeat.setSingleShot(true);
    m_navigationRepeat.setInterval(kNavigationRepeatMs);
    connect(&m_navigationRepeat, &QTimer::timeout, this, &RouteToDevice::mapSearchNavigation);
    m_navigationLabelHide.setSingleShot(true);
    m_navigationLabelHide.setInterval(kNavigationLabelMs);
    connect(&m_navigationLabelHide, &QTimer::timeout, this, &RouteToDevice::hiddenNavigationLabel);

    // The first instruction of a route.
    m_navigationLabel->setObjectName(QStringLiteral("navigationLabel"));
    m_navigationLabel->setTextFormat(Qt::PlainText);
    m_navigationLabel->setGeometry(20, 10, 280, 60);
    m_navigationLabel->setWordWrap(true);
    m_navigationLabel->setAlignment(Qt::AlignCenter);
    m_navigationLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 5px; background: rgba(46, 46, 46, 178);"));
    m_navigationLabel->hide();
}

void RouteToDevice::doDirect()
{
    if (m_isNavigation)
        return;
    m_isNavigation = true;
    mapSearchNavigation();
}

void RouteToDevice::removeStepMarkers()
{
    for (const std::shared_ptr<Annotation> &marker : std::as_const(m_stepMarkers))
        m_mapView->removeAnnotation(marker.get());
    m_stepMarkers.clear();
}

void RouteToDevice::endNavigation()
{
    m_isNavigation = false;
    m_navigationRepeat.stop();
    removeStepMarkers();
}

void RouteToDevice::mapSearchNavigation()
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
    const std::optional<MobileDeviceAndLocation> &row = m_poll->deviceInfo();
    if (!row) {
        // No row yet: the poll brings one, and the button then asks for the route.
        endNavigation();
        m_poll->load();
        return;
    }
    const QGeoCoordinate phone(fix->coordinate().latitude(), fix->coordinate().longitude());
    setMapRegionWithCoordinate(phone);
    const QGeoCoordinate device(ValueKinds::real(row->OffsetLat), ValueKinds::real(row->OffsetLng));
    m_search->searchRoute(PlaceSearchRequest::RouteKind::Driving, phone, device);
    m_navigationRepeat.start();
}

void RouteToDevice::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kNavigationSpan, kNavigationSpan), true);
}

void RouteToDevice::applyNavigationRoute(const PlaceSearchRequest &, const Route &route)
{
    // An answer that arrives after routing ended draws nothing.
    if (!m_isNavigation || route.paths.isEmpty())
        return;
    // Each answer replaces the markers of the one before.
    removeStepMarkers();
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

void RouteToDevice::hiddenNavigationLabel()
{
    m_navigationLabelHide.stop();
    m_navigationLabel->hide();
}

void RouteToDevice::findDirectionsFrom(const MapItem &from, const MapItem &to)
{
    if (!m_directions)
        m_directions = new MapDirections(m_mapView);
    m_directions->find(from, to);
}
