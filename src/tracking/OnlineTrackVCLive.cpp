// The live half of the tracking screen: the poll, the device's marker and line, the callout and the popup.
#include "OnlineTrackVC.h"

#include "DeviceCalloutAnnotation.h"
#include "DeviceCalloutView.h"
#include "DeviceDetailModalVC.h"
#include "DeviceListReaders.h"
#include "FloatingPanel.h"
#include "HelperSettings.h"
#include "MapView.h"
#include "MovingAnnotation.h"
#include "NavigationController.h"
#include "PulsingAnnotationView.h"
#include "RouteView.h"
#include "Singleton.h"
#include "TabBarController.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"
#include "ValueKinds.h"

#include <QPushButton>

namespace {

// The display pair of a row; none for a row without one (absent, or 0 and 0: the service's "no fix").
std::optional<std::pair<double, double>> displayPosition(const MobileDeviceAndLocation &row)
{
    if (!ValueKinds::hasValue(row.OffsetLat) || !ValueKinds::hasValue(row.OffsetLng))
        return std::nullopt;
    const double latitude = ValueKinds::real(row.OffsetLat);
    const double longitude = ValueKinds::real(row.OffsetLng);
    if (latitude == 0.0 && longitude == 0.0)
        return std::nullopt;
    return std::pair{latitude, longitude};
}

} // namespace

void OnlineTrackVC::loadCurrentLocation()
{
    m_pollTimer.stop();
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(serialNumber))) {
        showSelectDeviceAlert();
        return;
    }
    TrackingRequests::deviceRow(serialNumber)
        .read(this, &Tool::readDeviceListFromJson,
              [this](const ServiceRequest::Result<EasyUIDataGrid<MobileDeviceAndLocation>> &result) {
                  if (result.ok()) {
                      const QList<MobileDeviceAndLocation> &rows = result.value->rows;
                      pollAnswered(rows.isEmpty() ? std::nullopt : std::optional(rows.first()), false);
                      return;
                  }
                  qCDebug(lcTracking) << "poll failed:" << result.call.errorText;
                  // An answer that came but cannot be read ends the polling, as an empty page does.
                  pollAnswered(std::nullopt, result.failure() != ServiceCall::Failure::Unreadable);
              });
}

void OnlineTrackVC::pollAnswered(const std::optional<MobileDeviceAndLocation> &row, bool failed)
{
    if (row) {
        m_deviceInfo = row;
        setOnlineLocation(*row);
        ++m_fetchCount;
    } else if (!failed) {
        return;
    }
    if (isCurrentScreen())
        m_pollTimer.start(kPollIntervalMs);
}

bool OnlineTrackVC::isCurrentScreen() const
{
    if (isTabOfMainInterface())
        return tabBarController()->selectedViewController() == this;
    const NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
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
            updateOnlineLocation(latitude, longitude, m_fetchCount < 1);
    } else {
        live = MapPath::initWithCoordinate(latitude, longitude);
        setPath(live);
        // While a loaded replay shows, its marker stays the only one; the live one comes with live mode.
        if (isLiveOrUnloaded()) {
            placeMarker(live, m_isShowTrack);
            updateOnlineLocation(latitude, longitude, true);
        }
    }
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
    if (!table.contains(Singleton::shared().lastSerialnumber()))
        return;
    setPath(nullptr);
    if (m_currentReplayMode == 0)
        updateOnlineRouteView();
}

void OnlineTrackVC::annotationDetail()
{
    if (!m_deviceInfo) {
        loadCurrentLocation();
        return;
    }
    auto *popup = new DeviceDetailModalVC;
    popup->setDeviceInfo(*m_deviceInfo);
    FloatingPanel::present(popup, true, window());
}

AnnotationView *OnlineTrackVC::viewForAnnotation(MapView *mapView, MapAnnotation *annotation)
{
    if (qobject_cast<MovingAnnotation *>(annotation))
        return PulsingAnnotationView::deviceMarker(mapView, annotation, false);
    if (annotation == m_calloutAnnotation.get()) {
        auto *callout = qobject_cast<DeviceCalloutView *>(
            mapView->dequeueReusableAnnotationView(QLatin1String(DeviceCalloutView::kReuseIdentifier)));
        if (callout) {
            callout->setAnnotation(annotation);
        } else {
            callout = new DeviceCalloutView(annotation);
            callout->initContentView();
            connect(callout->detailBtn(), &QPushButton::clicked, this, &OnlineTrackVC::annotationDetail);
        }
        if (m_deviceInfo)
            callout->showDevice(*m_deviceInfo);
        callout->setParentAnnotationView(m_selectedAnnotationView);
        callout->setMapView(mapView);
        return callout;
    }
    return nullptr;
}

void OnlineTrackVC::didSelectAnnotationView(AnnotationView *view)
{
    if (!qobject_cast<PulsingAnnotationView *>(view) || !view->annotation())
        return;
    const QGeoCoordinate at = view->annotation()->coordinate();
    if (m_calloutAnnotation) {
        m_calloutAnnotation->setLatitude(at.latitude());
        m_calloutAnnotation->setLongitude(at.longitude());
    } else {
        m_calloutAnnotation = std::make_shared<DeviceCalloutAnnotation>(at.latitude(), at.longitude());
    }
    m_selectedAnnotationView = view;
    if (m_mapView->containsAnnotation(m_calloutAnnotation.get()))
        m_mapView->removeAnnotation(m_calloutAnnotation.get());
    m_mapView->addAnnotation(m_calloutAnnotation);
}

void OnlineTrackVC::didDeselectAnnotationView(AnnotationView *view)
{
    if (m_calloutAnnotation && qobject_cast<PulsingAnnotationView *>(view)
        && m_mapView->containsAnnotation(m_calloutAnnotation.get()))
        m_mapView->removeAnnotation(m_calloutAnnotation.get());
}
