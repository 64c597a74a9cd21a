// What the tracking map shows of the device: the marker (live or replayed), the live line, the callout and the
// popup.
#include "OnlineTrackVC.h"

#include "DeviceCalloutAnnotation.h"
#include "DeviceCalloutView.h"
#include "DeviceDetailModalVC.h"
#include "FloatingPanel.h"
#include "LivePoll.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationController.h"
#include "NotificationCenter.h"
#include "PulsingAnnotationView.h"
#include "ReplayPlayer.h"
#include "RouteToDevice.h"
#include "RouteView.h"
#include "Singleton.h"
#include "TrackingLogging.h"
#include "ValueKinds.h"

#include <QPushButton>

namespace {

// Posted with the marker each time moveMarker puts it on the track's last point.
const QString kObjectMoved = QStringLiteral("Object Moved Notification");

// The display pair of a row; none for a row without one (absent, or 0 and 0: the service's "no fix").
std::optional<std::pair<double, double>> displayPosition(const MobileDeviceAndLocation &row)
{
    // Both coordinates must be present before their values are read.
    if (!ValueKinds::hasValue(row.OffsetLat) || !ValueKinds::hasValue(row.OffsetLng))
        return std::nullopt;
    const double latitude = ValueKinds::real(row.OffsetLat);
    const double longitude = ValueKinds::real(row.OffsetLng);
    if (latitude == 0.0 && longitude == 0.0)
        return std::nullopt;
    return std::pair{latitude, longitude};
}

} // namespace

void OnlineTrackVC::removeMarker()
{
    // The marker is taken off the map only if the map still holds it, then released.
    if (m_movingObject) {
        if (m_mapView->containsAnnotation(m_movingObject.get()))
            m_mapView->removeAnnotation(m_movingObject.get());
        m_movingObject.reset();
    }
    if (m_trackView) {
        // The sheet is a child of the map view, so it is deleted later rather than at once, and
        // the pointer is cleared.
        m_trackView->deleteLater();
        m_trackView = nullptr;
    }
}

void OnlineTrackVC::placeMarker(const std::shared_ptr<MapPath> &track, bool showSheet)
{
    // Removing first keeps at most one marker and one sheet. The new sheet covers the map's rect
    // as it is at this moment.
    removeMarker();
    m_movingObject = std::make_shared<MovingAnnotation>(track);
    m_mapView->addAnnotation(m_movingObject);
    m_trackView = new RouteView(m_mapView->rect());
    m_mapView->addSubview(m_trackView);
    m_trackView->setVisible(showSheet);
}

void OnlineTrackVC::dropOtherLines()
{
    // While a route to the device is shown, nothing is removed, so the route's line stays.
    if (m_route->isNavigation())
        return;
    const std::shared_ptr<MapPolyline> line = m_line.polyline();
    m_mapView->removeOverlaysIf([&line](const MapOverlay &overlay) {
        // Overlays are compared by address with the current track line; fence circles always stay.
        return overlay.kind() != MapOverlay::Kind::Circle && &overlay != line.get();
    });
}

void OnlineTrackVC::moveMarker(double latitude, double longitude, bool isFirst, double firstSpan,
                               const std::shared_ptr<MapPath> &track)
{
    // The marker's name and address are refreshed from the latest polled row whenever both the
    // marker and the row exist.
    if (const std::optional<MobileDeviceAndLocation> &row = m_poll->deviceInfo(); m_movingObject && row)
        m_movingObject->setDeviceName(ValueKinds::display(row->DeviceName), ValueKinds::display(row->Address));
    const QGeoCoordinate centre(latitude, longitude);
    // The first fix sets a region spanning firstSpan degrees each way; later fixes only re-centre,
    // and only when no finger is down and no route is shown.
    if (isFirst)
        m_mapView->setRegion(CoordinateRegion::make(centre, firstSpan, firstSpan), true);
    else if (!m_isLockMapview && !m_route->isNavigation())
        m_mapView->setCenterCoordinate(centre, true);
    // With no marker or an empty track, only the map moves.
    if (!m_movingObject || !track || track->pointCount() == 0)
        return;
    // The marker goes to the track's last point, which after addCoordinate is the fix just passed
    // in.
    m_movingObject->setCurrentLocation(track->points()[track->pointCount() - 1]);
    NotificationCenter::defaultCenter().post(kObjectMoved, m_movingObject.get());
}

bool OnlineTrackVC::isLiveOrUnloaded() const
{
    // True in live mode, or in replay while no trace has been loaded.
    return m_currentModel == 0 || !m_player->trackList();
}

void OnlineTrackVC::setOnlineLocation(const MobileDeviceAndLocation &row)
{
    const auto position = displayPosition(row);
    if (!position) {
        qCDebug(lcTracking) << "row without a display position";
        return;
    }
    const auto [latitude, longitude] = *position;
    if (std::shared_ptr<MapPath> live = path()) {
        live->addCoordinate(latitude, longitude);
        if (isLiveOrUnloaded())
            updateOnlineLocation(latitude, longitude, m_poll->fetchCount() < 1);
    } else {
        // A first fix starts the track with one point; the sheet is visible only when the line is
        // shown.
        live = MapPath::initWithCoordinate(latitude, longitude);
        setPath(live);
        // While a loaded replay shows, its marker stays the only one; the live one comes with live mode.
        if (isLiveOrUnloaded()) {
            placeMarker(live, m_isShowTrack);
            updateOnlineLocation(latitude, longitude, true);
        }
    }
    // The line is redrawn only when the sheet exists, the line is wanted and live state is
    // showing.
    if (m_trackView && m_isShowTrack && isLiveOrUnloaded())
        updateOnlineRouteView();
}

void OnlineTrackVC::updateOnlineLocation(double latitude, double longitude, bool isFirst)
{
    moveMarker(latitude, longitude, isFirst, kFirstFixSpan, path());
}

void OnlineTrackVC::updateOnlineRouteView()
{
    m_line.show(path());
    dropOtherLines();
}

void OnlineTrackVC::clearPath()
{
    Singleton::TrackTable &table = Singleton::shared().allPath();
    // Nothing happens when the current device has no entry. Otherwise the entry is removed, and
    // the line is redrawn from the emptied entry when the player's replay mode is 0.
    if (!table.contains(Singleton::shared().lastSerialnumber()))
        return;
    setPath(nullptr);
    if (m_player->CurrentReplayMode() == 0)
        updateOnlineRouteView();
}

void OnlineTrackVC::annotationDetail()
{
    const std::optional<MobileDeviceAndLocation> &row = m_poll->deviceInfo();
    // Before the first row there is nothing to show, so a location load is started instead of
    // opening the popup.
    if (!row) {
        loadCurrentLocation();
        return;
    }
    auto *popup = new DeviceDetailModalVC;
    popup->setDeviceInfo(*row);
    FloatingPanel::present(popup, true, window());
}

AnnotationView *OnlineTrackVC::viewForAnnotation(MapView *mapView, MapAnnotation *annotation)
{
    if (qobject_cast<MovingAnnotation *>(annotation))
        return PulsingAnnotationView::deviceMarker(mapView, annotation, false);
    if (annotation == m_calloutAnnotation.get()) {
        auto *callout = qobject_cast<DeviceCalloutView *>(
            mapView->dequeueReusableAnnotationView(QLatin1String(DeviceCalloutView::kReuseIdentifier)));
        // A reused callout view only gets the new annotation. Only a newly made one connects its
        // detail button, so a reused one keeps the connection it already has.
        if (callout) {
            callout->setAnnotation(annotation);
        } else {
            callout = new DeviceCalloutView(annotation);
            callout->initContentView();
            connect(callout->detailBtn(), &QPushButton::clicked, this, &OnlineTrackVC::annotationDetail);
        }
        if (const std::optional<MobileDeviceAndLocation> &row = m_poll->deviceInfo())
            callout->showDevice(*row);
        // The callout is tied to the marker view selected last, in didSelectAnnotationView.
        callout->setParentAnnotationView(m_selectedAnnotationView);
        callout->setMapView(mapView);
        return callout;
    }
    // Any other annotation gets no view from here.
    return nullptr;
}

void OnlineTrackVC::didSelectAnnotationView(AnnotationView *view)
{
    // Only pulsing marker views that carry an annotation open the callout.
    if (!qobject_cast<PulsingAnnotationView *>(view) || !view->annotation())
        return;
    const QGeoCoordinate at = view->annotation()->coordinate();
    // A single callout annotation is kept: it is moved to the marker's coordinate, or made on the
    // first selection.
    if (m_calloutAnnotation) {
        m_calloutAnnotation->setLatitude(at.latitude());
        m_calloutAnnotation->setLongitude(at.longitude());
    } else {
        m_calloutAnnotation = std::make_shared<DeviceCalloutAnnotation>(at.latitude(), at.longitude());
    }
    m_selectedAnnotationView = view;
    // It is removed and added again, so the map asks viewForAnnotation for a view at the new
    // position.
    if (m_mapView->containsAnnotation(m_calloutAnnotation.get()))
        m_mapView->removeAnnotation(m_calloutAnnotation.get());
    m_mapView->addAnnotation(m_calloutAnnotation);
}

void OnlineTrackVC::didDeselectAnnotationView(AnnotationView *view)
{
    // Deselecting takes the callout off the map but keeps the object for the next selection.
    if (m_calloutAnnotation && qobject_cast<PulsingAnnotationView *>(view)
        && m_mapView->containsAnnotation(m_calloutAnnotation.get()))
        m_mapView->removeAnnotation(m_calloutAnnotation.get());
}
