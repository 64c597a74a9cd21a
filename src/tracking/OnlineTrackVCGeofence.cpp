// The device's fence on the tracking map: the stored one drawn on each appearance, arming and disarming.
#include "OnlineTrackVC.h"

#include "DeviceReaders.h"
#include "GeofenceCommand.h"
#include "HelperSettings.h"
#include "HelperViews.h"
#include "MapCircle.h"
#include "MapView.h"
#include "Singleton.h"
#include "Texts.h"
#include "TrackingLogging.h"
#include "TrackingRequests.h"
#include "ValueKinds.h"

#include <QTimer>

void OnlineTrackVC::loadGeofence()
{
    const QString serialNumber = Singleton::shared().lastSerialnumber();
    if (!Helper::isNOTStringNullOrWhitespace(std::optional<QString>(serialNumber))) {
        showSelectDeviceAlert();
        return;
    }
    m_mapView->removeOverlays(MapOverlay::Kind::Circle);
    // Only the newest load may draw: an older answer, or a circle queued by one, is dropped.
    const quint64 generation = ++m_fenceGeneration;
    TrackingRequests::deviceDetail(serialNumber)
        .read(this, &Tool::readDeviceDetailFromJson, [this, generation](const ServiceRequest::Result<std::shared_ptr<Device>> &result) {
            if (!result.ok()) {
                qCDebug(lcTracking) << "fence load failed:" << result.call.errorText;
                Helper::showNotify(false, Texts::text(QStringLiteral("bad_netword")), this);
                return;
            }
            m_deviceDetail = *result.value;
            const int radius = m_deviceDetail ? ValueKinds::integer(m_deviceDetail->gfWidth) : 0;
            if (radius < 1)
                return;
            const double latitude = ValueKinds::real(m_deviceDetail->gfOffsetLat);
            const double longitude = ValueKinds::real(m_deviceDetail->gfOffsetLng);
            // Drawn after the handler has returned, as the stored fence always was.
            QTimer::singleShot(0, this, [this, generation, latitude, longitude, radius] {
                if (generation == m_fenceGeneration)
                    addFenceCircle(latitude, longitude, radius);
            });
        });
}

void OnlineTrackVC::addFenceCircle(double latitude, double longitude, double radius)
{
    m_mapView->addOverlay(MapCircle::circleWithCenterCoordinate(QGeoCoordinate(latitude, longitude), radius));
}

void OnlineTrackVC::doShefang()
{
    // Before the first row there is no serial number to send and no position to centre on.
    if (!m_deviceInfo) {
        qCDebug(lcTracking) << "arming before the first row: nothing sent";
        return;
    }
    const MobileDeviceAndLocation row = *m_deviceInfo;
    const QPointer<OnlineTrackVC> self(this);
    GeofenceCommand::send(true, ValueKinds::display(row.Serialnumber), kArmRadius, [self, row](bool succeeded) {
        if (!succeeded || !self)
            return;
        const double latitude = ValueKinds::real(row.OffsetLat);
        const double longitude = ValueKinds::real(row.OffsetLng);
        if (latitude != 0.0 || longitude != 0.0)
            self->addFenceCircle(latitude, longitude, double(kArmRadius));
    });
}

void OnlineTrackVC::doChefang()
{
    if (!m_deviceInfo) {
        qCDebug(lcTracking) << "disarming before the first row: nothing sent";
        return;
    }
    const QPointer<OnlineTrackVC> self(this);
    GeofenceCommand::send(false, ValueKinds::display(m_deviceInfo->Serialnumber), 0, [self](bool succeeded) {
        if (succeeded && self)
            self->m_mapView->removeOverlays(MapOverlay::Kind::Circle);
    });
}
