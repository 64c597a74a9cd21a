// The route from the phone to the device on the tracking map: the map on the phone, the route's line and step
// markers, its first instruction over the map, and the directions between two map items.
#include "OnlineTrackVC.h"

#include "AlertBox.h"
#include "Annotation.h"
#include "LivePoll.h"
#include "LocationService.h"
#include "MapDirections.h"
#include "MapView.h"
#include "RouteDrawing.h"
#include "RouteToDevice.h"
#include "Texts.h"

#include <QLabel>

#include <utility>

void OnlineTrackVC::constructNavigationLabel()
{
    // The label is parented to the map view so it floats over the map; plain text keeps the route
    // instructions from being read as markup.
    m_navigationLabel = new QLabel(m_mapView);
    m_navigationLabel->setObjectName(QStringLiteral("navigationLabel"));
    m_navigationLabel->setTextFormat(Qt::PlainText);
    m_navigationLabel->setGeometry(20, 10, 280, 60);
    m_navigationLabel->setWordWrap(true);
    m_navigationLabel->setAlignment(Qt::AlignCenter);
    m_navigationLabel->setStyleSheet(QStringLiteral("color: white; border-radius: 5px; background: rgba(46, 46, 46, 178);"));
    // The label stays hidden until the route reports an instruction.
    m_navigationLabel->hide();
}

void OnlineTrackVC::connectRoute()
{
    // The route object draws nothing itself: each of its signals is turned into a change to the
    // map or the label here.
    connect(m_route, &RouteToDevice::searchedFrom, this, &OnlineTrackVC::setMapRegionWithCoordinate);
    connect(m_route, &RouteToDevice::pathDue, this, &OnlineTrackVC::drawRoutePath);
    connect(m_route, &RouteToDevice::stepsGone, this, &OnlineTrackVC::removeStepMarkers);
    connect(m_route, &RouteToDevice::instructionDue, this, &OnlineTrackVC::showInstruction);
    connect(m_route, &RouteToDevice::instructionGone, m_navigationLabel, &QLabel::hide);
    // When there is no device row yet, the route asks the live poll to load one.
    connect(m_route, &RouteToDevice::rowWanted, m_poll, &LivePoll::load);
    connect(m_route, &RouteToDevice::positionFailed, this, [] {
        AlertBox::present(Texts::text(QStringLiteral("prompt")), Texts::text(QStringLiteral("position_failed")),
                          Texts::text(QStringLiteral("done")), {}, {});
    });
}

QGeoCoordinate OnlineTrackVC::phonePosition() const
{
    const LocationService *location = m_mapView->locationService();
    // With no location service or no fix, the result is an invalid coordinate, which the route
    // treats as no fix.
    const std::optional<QGeoPositionInfo> fix = location ? location->location() : std::nullopt;
    return fix ? fix->coordinate() : QGeoCoordinate();
}

void OnlineTrackVC::setMapRegionWithCoordinate(const QGeoCoordinate &coordinate)
{
    // The map centres on the request's starting point, with the same kNavigationSpan in both
    // directions.
    m_mapView->setRegion(CoordinateRegion::make(coordinate, kNavigationSpan, kNavigationSpan), true);
}

void OnlineTrackVC::drawRoutePath(const RoutePath &path)
{
    for (const std::shared_ptr<Annotation> &marker : RouteDrawing::stepMarkers(path)) {
        // Markers are also kept in m_stepMarkers so removeStepMarkers can take them off later;
        // with several paths in one answer, they accumulate.
        m_stepMarkers.append(marker);
        m_mapView->addAnnotation(marker);
    }
    // The newest line and the fence's circles stay: older route lines and the track line go.
    if (const std::shared_ptr<MapPolyline> line = RouteDrawing::line(path)) {
        m_mapView->addOverlay(line);
        m_mapView->removeOverlaysIf([](const MapOverlay &overlay) { return overlay.kind() != MapOverlay::Kind::Circle; },
                                    true);
    }
}

void OnlineTrackVC::removeStepMarkers()
{
    // as_const keeps the loop from detaching the list while it is being read.
    for (const std::shared_ptr<Annotation> &marker : std::as_const(m_stepMarkers))
        m_mapView->removeAnnotation(marker.get());
    m_stepMarkers.clear();
}

void OnlineTrackVC::showInstruction(const QString &text)
{
    m_navigationLabel->setText(text);
    m_navigationLabel->show();
    m_navigationLabel->raise();
}

void OnlineTrackVC::findDirectionsFrom(const MapItem &from, const MapItem &to)
{
    // The directions helper is created on first use and parented to the map view.
    if (!m_directions)
        m_directions = new MapDirections(m_mapView);
    m_directions->find(from, to);
}
